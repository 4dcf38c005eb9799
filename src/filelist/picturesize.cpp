// Picture sizes from file headers: BMP, GIF and PNG by their fixed fields, JPEG through libjpeg
// (the header only) with an error manager that returns instead of ending the process.
#include "filelist/picturesize.h"

#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace orvane {
namespace {

enum class TKind { None, Bmp, Jpeg, Gif, Png };

// The kinds by extension, in the order they are looked up.
TKind KindOf(std::string_view Ext) {
    if (Ext == ".bmp") return TKind::Bmp;
    if (Ext == ".jpg" || Ext == ".jpeg") return TKind::Jpeg;
    if (Ext == ".gif") return TKind::Gif;
    if (Ext == ".png") return TKind::Png;
    return TKind::None;
}

// Reads two bytes at At and At + 1 as a little-endian value, so the caller must have checked that
// both exist. Each byte goes through uint8_t first, so a char above 0x7F is not sign-extended:
// bytes 0x20 0x03 give 0x0320 = 800.
std::uint32_t Le16(std::string_view B, std::size_t At) {
    return std::uint32_t(std::uint8_t(B[At])) | std::uint32_t(std::uint8_t(B[At + 1])) << 8;
}
std::uint32_t Le32(std::string_view B, std::size_t At) { return Le16(B, At) | Le16(B, At + 2) << 16; }
// Big-endian, as PNG stores its numbers: bytes 00 00 01 E0 give 480.
std::uint32_t Be32(std::string_view B, std::size_t At) {
    return std::uint32_t(std::uint8_t(B[At])) << 24 | std::uint32_t(std::uint8_t(B[At + 1])) << 16 |
           std::uint32_t(std::uint8_t(B[At + 2])) << 8 | std::uint32_t(std::uint8_t(B[At + 3]));
}

// Returns false when B is too short, instead of reading past its end.
bool HasAt(std::string_view B, std::size_t At, std::string_view Signature) {
    return B.size() >= At + Signature.size() && B.substr(At, Signature.size()) == Signature;
}

bool IsJpegStart(std::string_view B) { return HasAt(B, 0, "\xFF\xD8\xFF"); }

// Manager is the first member, so the pointer that libjpeg keeps in Info->err has the struct's
// address, and JpegErrorExit can cast it back to reach Back.
struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Back;
};

// libjpeg calls error_exit on a fatal error and expects it not to return. Its default ends the
// process, so this one jumps back to the setjmp in JpegSize instead.
[[noreturn]] void JpegErrorExit(j_common_ptr Info) {
    std::longjmp(reinterpret_cast<TJpegError*>(Info->err)->Back, 1);
}
// Warnings and trace messages are dropped instead of being printed.
void JpegQuiet(j_common_ptr) {}

// Reads the JPEG header from Source (set up by SetSource on the decompressor).
template <class Setup>
TPictureSize JpegSize(Setup&& SetSource) {
    jpeg_decompress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    error.Manager.output_message = JpegQuiet;
    // Nothing with a destructor lives between setjmp and a longjmp to it.
    if (setjmp(error.Back)) {
        // Reached only through JpegErrorExit. It frees whatever the decompressor had allocated,
        // and the result is unknown.
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    // The source must be attached after jpeg_create_decompress and before jpeg_read_header.
    SetSource(info);
    TPictureSize size;
    // Sizes above the int range are refused, so the casts below never turn negative.
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width <= 0x7FFFFFFF && info.image_height <= 0x7FFFFFFF)
        size = {int(info.image_width), int(info.image_height)};
    jpeg_destroy_decompress(&info);
    return size;
}

TPictureSize FixedFieldSize(std::string_view B, TKind Kind) {
    switch (Kind) {
    case TKind::Bmp: {
        // The width is the little-endian field at 18 and the height the one at 22, so 26 bytes are
        // needed.
        if (!HasAt(B, 0, "BM") || B.size() < 26) return {};
        const auto w = std::int32_t(Le32(B, 18)), h = std::int32_t(Le32(B, 22));
        // A picture stored top-down has a negative height.
        if (w < 0 || h == INT32_MIN) return {};
        // INT32_MIN was refused above because it has no positive counterpart. Otherwise a top-down
        // height of -600 gives 600.
        return {w, h < 0 ? -h : h};
    }
    case TKind::Gif:
        // The logical screen width and height are little-endian 16-bit fields at 6 and 8.
        if (!HasAt(B, 0, "GIF") || B.size() < 10) return {};
        return {int(Le16(B, 6)), int(Le16(B, 8))};
    case TKind::Png: {
        // Bytes 1 to 3 of the PNG signature spell "PNG". The IHDR width and height are big-endian
        // at 16 and 20.
        if (!HasAt(B, 1, "PNG") || B.size() < 24) return {};
        const std::uint32_t w = Be32(B, 16), h = Be32(B, 20);
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return {};
        return {int(w), int(h)};
    }
    default:
        return {};
    }
}

}  // namespace

TPictureSize PictureSizeOf(std::string_view Bytes, std::string_view LowerExt) {
    const TKind kind = KindOf(LowerExt);
    // TKind::None also goes to FixedFieldSize, whose default case returns the unknown size.
    if (kind != TKind::Jpeg) return FixedFieldSize(Bytes, kind);
    if (!IsJpegStart(Bytes)) return {};
    return JpegSize([&](jpeg_decompress_struct& Info) {
        // libjpeg reads straight from Bytes, which outlives the call because JpegSize finishes
        // before returning.
        jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Bytes.data()), static_cast<unsigned long>(Bytes.size()));
    });
}

TPictureSize PictureSize(const std::string& FileName) {
    // The search includes '/' so that a dot in a folder name gives no extension: for "a.b/c" the
    // last match is '/', and the size stays unknown.
    const auto dot = FileName.find_last_of("./");
    if (dot == std::string::npos || FileName[dot] != '.') return {};
    std::string ext = FileName.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const TKind kind = KindOf(ext);
    if (kind == TKind::None) return {};
    // Regular files only: a FIFO of that name would wait for ever.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    // 32 bytes cover every fixed field read above, the largest ending at byte 26.
    char head[32];
    ssize_t got = 0;
    while (got < ssize_t(sizeof head)) {
        // pread is repeated because a read may return fewer bytes than asked. It stops at end of
        // file or on an error, and a short file then fails the size checks.
        const ssize_t n = ::pread(fd, head + got, sizeof head - std::size_t(got), got);
        if (n <= 0) break;
        got += n;
    }
    const std::string_view bytes(head, std::size_t(got));
    if (kind != TKind::Jpeg) {
        ::close(fd);
        return FixedFieldSize(bytes, kind);
    }
    if (!IsJpegStart(bytes)) {
        ::close(fd);
        return {};
    }
    // From here the FILE owns fd and fclose closes it. pread never moved the file position, so
    // libjpeg starts reading at byte 0.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return {};
    }
    const TPictureSize size = JpegSize([&](jpeg_decompress_struct& Info) { jpeg_stdio_src(&Info, file); });
    std::fclose(file);
    return size;
}

}  // namespace orvane
