// Picture sizes from real headers made here (a JPEG by the JPEG library itself), and every cut of
// them: a truncated or hostile header gives no size and never ends the program.
#include "filelist/picturesize.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string Le32(std::uint32_t V) { return {char(V), char(V >> 8), char(V >> 16), char(V >> 24)}; }
std::string Be32(std::uint32_t V) { return {char(V >> 24), char(V >> 16), char(V >> 8), char(V)}; }

std::string Png(std::uint32_t W, std::uint32_t H) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(W) + Be32(H) + std::string("\x08\x02\0\0\0", 5) + Be32(0);
}
std::string Gif(int W, int H) { return std::string("GIF89a") + char(W) + char(W >> 8) + char(H) + char(H >> 8) + std::string("\0\0\0", 3); }
std::string Bmp(std::int32_t W, std::int32_t H) {
    return "BM" + Le32(70) + Le32(0) + Le32(54) + Le32(40) + Le32(std::uint32_t(W)) + Le32(std::uint32_t(H)) + std::string(28, '\0');
}
// A real JPEG of W x H pixels; with Jfif off it starts with no JFIF marker (as camera pictures).
std::string Jpeg(int W, int H, bool Jfif) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(W);
    info.image_height = JDIMENSION(H);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.write_JFIF_header = Jfif ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(W) * 3, 200);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

struct TSizeCase {
    const char* Ext;
    std::string Bytes;
    int W, H;
};

std::vector<TSizeCase> Cases() {
    return {
        {".png", Png(640, 480), 640, 480},
        {".gif", Gif(300, 2), 300, 2},
        {".bmp", Bmp(17, 9), 17, 9},
        {".bmp", Bmp(17, -9), 17, 9},  // stored top-down
        {".jpg", Jpeg(33, 21, true), 33, 21},
        {".jpeg", Jpeg(5, 70, false), 5, 70},  // no JFIF marker: the library still reads it
        {".png", Png(0x80000000u, 1), -1, -1},
        {".bmp", Bmp(-5, 5), -1, -1},
        {".gif", Png(1, 1), -1, -1},  // the signature decides, not the name
        {".jpg", std::string("\xFF\xD8\xFF\xE0") + std::string(200, '\x55'), -1, -1},
        {".txt", Png(1, 1), -1, -1},
    };
}

TEST(PictureSize, HeadersGiveTheirSize) {
    const fs::path dir = fs::path(testing::TempDir()) / ("pictures_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int n = 0;
    for (const TSizeCase& c : Cases()) {
        // Each picture twice: its extension as written and in capitals (compared in lower case).
        std::string upper = c.Ext;
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        for (const std::string& ext : {std::string(c.Ext), upper}) {
            std::string name = "p";
            name += std::to_string(n++);
            name += ext;
            std::ofstream(dir / name, std::ios::binary) << c.Bytes;
            const TPictureSize s = PictureSize((dir / name).string());
            EXPECT_EQ(s.Width, c.W) << name;
            EXPECT_EQ(s.Height, c.H) << name;
        }
    }
    EXPECT_FALSE(PictureSize((dir / "missing.png").string()).Known());
    // A FIFO of a picture's name is not opened for reading.
    ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
    EXPECT_FALSE(PictureSize((dir / "pipe.jpg").string()).Known());
    fs::remove_all(dir);
}

TEST(PictureSize, EveryCutHeaderGivesNoSizeOrTheRightOne) {
    for (const TSizeCase& c : Cases()) {
        for (std::size_t n = 0; n < c.Bytes.size(); ++n) {
            const TPictureSize s = PictureSizeOf(std::string_view(c.Bytes).substr(0, n), c.Ext);
            if (s.Known()) {
                EXPECT_EQ(s.Width, c.W);
                EXPECT_EQ(s.Height, c.H);
            }
        }
    }
    // A JPEG cut inside its header: the library's complaint comes back here, not as an exit.
    const std::string jpeg = Jpeg(40, 30, true);
    EXPECT_FALSE(PictureSizeOf(std::string_view(jpeg).substr(0, 100), ".jpg").Known());
}

}  // namespace
}  // namespace orvane
