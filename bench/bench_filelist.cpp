// The file list on a folder of 20,000 files of twenty kinds: the listing alone (read, filter,
// sort) and the panel's whole refresh (listing, icons from the cache, nodes in the tree).
// bench/filelist.sh runs `ls -l` on the same folder beside it.
#include "filelist/filelistform.h"
#include "filelist/filelisting.h"
#include "files/inifile.h"

#include <QApplication>
#include <QMainWindow>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The folder, made once and kept in /tmp between runs (ORVANE_FILELIST_BENCH_DIR names another).
const fs::path& Folder() {
    static const fs::path folder = [] {
        const char* env = std::getenv("ORVANE_FILELIST_BENCH_DIR");
        fs::path f = env ? fs::path(env) : fs::temp_directory_path() / "orvane-bench-filelist-20000";
        if (!fs::exists(f / ".done")) {
            fs::remove_all(f);
            fs::create_directories(f);
            const char* ext[] = {"txt", "html", "htm", "css", "js", "png", "gif", "jpg", "cgi", "pl",
                                 "php", "xml", "c", "cpp", "h", "java", "pas", "ini", "md", "json"};
            for (int i = 0; i < 20000; ++i) {
                std::ofstream(f / ("file_" + std::to_string((i * 7919) % 20000) + "." + ext[i % 20])) << i;
            }
            for (int i = 0; i < 40; ++i) fs::create_directories(f / ("Folder" + std::to_string(i)));
            std::ofstream(f / ".done");
        }
        return f;
    }();
    return folder;
}

void BM_ListFolder20000(benchmark::State& State) {
    const std::string folder = Folder().string();
    const TFileFilter filter("*.*");
    std::size_t n = 0;
    for (auto _ : State) {
        const auto entries = ListFolder(folder, filter, true);
        n = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    State.counters["entries"] = double(n);
}
BENCHMARK(BM_ListFolder20000)->Unit(benchmark::kMillisecond);

struct TNoHost : IFileListHost {
    bool OpenDocument(const QString&) override { return true; }
    bool ActiveDocument(QString&) const override { return false; }
    void InsertText(const QString&) override {}
    bool OpenWithDesktop(const QString&) override { return true; }
};

// The panel's refresh as the user sees it: the file tree rebuilt with icons, drawn once.
void BM_FileListPanel20000(benchmark::State& State) {
    QMainWindow window;
    TNoHost host;
    auto* form = new TFileListForm(host, &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, form);
    TIniFile ini;
    ini.WriteString("FileList", "Directory", Folder().string());
    form->LoadSettings(ini);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    for (auto _ : State) {
        form->RefreshFolder();
        form->FileTree()->viewport()->repaint();
    }
    State.counters["nodes"] = form->FileTree()->topLevelItemCount();
}
BENCHMARK(BM_FileListPanel20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
