// The search panel with 正規表現 on: find, replace and the pattern of the folder search as
// regular expressions, long work on a thread of its own with a progress box and Cancel.
#include "search/regexfind.h"
#include "search/searchpanel.h"

#include "files/unicode.h"
#include "platform/questions.h"
#include "widgets/editor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <thread>

namespace orvane {

namespace {

// Picks the status text for a search that passed one end of the text and went on from the other.
// With Down true it says the end was reached and the search went on from the top; otherwise it
// says the reverse.
QString WrappedStatus(bool Down) {
    return Down ? QStringLiteral("末尾まで検索したので、先頭から検索しました")
                : QStringLiteral("先頭まで検索したので、末尾から検索しました");
}

// Bytes of a text below which a job is run at once, without a thread.
constexpr std::size_t kQuickJobBytes = std::size_t(1) << 20;

}  // namespace

// True when the soRegExp bit is set in the panel's options. Every method here reads the same
// FProperties.Options.
bool TSearchResultsForm::RegExpOn() const noexcept { return FProperties.Options & soRegExp; }

// While 正規表現 is on, this greys out the toggles for full-width matching, CR/LF inclusion and space
// inclusion, and it enables them again when it is off. An action whose option has none of those
// three bits is left as it is.
void TSearchResultsForm::UpdateRegExpToggles() {
    const bool on = RegExpOn();
    for (auto& [action, option] : FOptionToggles)
        if (option & (soNoMatchZenkaku | soIncludeCRLF | soIncludeSpace)) action->setEnabled(!on);
}

// Builds the line matcher from the pattern and the current options. A pattern error is shown to
// the user and becomes nullptr, so each caller stops on a null result without showing a second
// message.
std::unique_ptr<TLineRegExp> TSearchResultsForm::CompileRegExp(const std::string& Pattern) {
    try {
        return std::make_unique<TLineRegExp>(Pattern, FProperties.Options);
    } catch (const EBRegExpError& e) {
        // The flag is set on each path that shows a message about the pattern, here and in
        // TellLimitOver.
        FRegExpTold = true;
        Inform(this, std::string("正規表現が正しくありません:\r") + e.what());
        return nullptr;
    }
}

void TSearchResultsForm::TellLimitOver(std::size_t Line) {
    FRegExpTold = true;
    Inform(this, "正規表現の照合が複雑になりすぎたため、" + std::to_string(Line + 1) +
                     " 行目で打ち切りました。\r繰り返しの入れ子 ((a*)* など) を見直してください。");
}

// Converts the search text to code page 932 into Out. It returns true only when the conversion
// counts no invalid, lost or kept characters. Otherwise it shows the text back in quotes and
// returns false, and Out still holds the converted bytes.
bool TSearchResultsForm::FolderRegExpPattern(std::string& Out) {
    // Files keep no characters outside code page 932 that a pattern could name.
    TCodeCounts counts;
    Out = Utf8ToSjis(FSearchText.toStdString(), nullptr, &counts);
    if (counts.Invalid == 0 && counts.Lost == 0 && counts.Kept == 0) return true;
    std::string message(1, '"');
    message += FSearchText.toStdString();
    message += "\" には、ファイル検索の正規表現で扱えない文字が含まれています。";
    Inform(this, message);
    return false;
}

// Runs Job and returns false when it was cancelled. A text under kQuickJobBytes (1 MiB) runs on
// the calling thread with no box. A larger one runs on a worker thread while this thread keeps Qt
// events moving, and Done out of Total sets the bar. When FRegExpJobHook is set, it runs with the
// cancel flag in place of the wait, even for small texts.
bool TSearchResultsForm::RunWithProgress(const QString& Label, const std::function<void(const std::atomic<bool>&)>& Job,
                                         const std::atomic<std::size_t>& Done, std::size_t Total) {
    // cancel and finished live in this frame and are captured by reference. Every threaded path
    // joins the worker before returning, so the thread never outlives them.
    std::atomic<bool> cancel{false};
    if (Total < kQuickJobBytes && !FRegExpJobHook) {
        Job(cancel);
        return true;
    }
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        Job(cancel);
        finished = true;
    });
    if (FRegExpJobHook) {
        FRegExpJobHook(cancel);
        worker.join();
        return !cancel;
    }
    // A short job ends before anything is shown; the user's input waits meanwhile, so the text
    // cannot change under the job.
    QElapsedTimer clock;
    clock.start();
    // For the first 400 ms only non-input events are handled, so a short job finishes before any
    // box appears and the user cannot edit the text meanwhile.
    while (!finished && clock.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!finished) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QProgressDialog progress(Label, QStringLiteral("キャンセル"), 0, 1000, this);
        progress.setWindowTitle(QStringLiteral("正規表現"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        // Auto close and auto reset are off, so the box is not closed or reset while the worker is
        // still going. The value below is also held at 999 or less.
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // Cancel only raises the flag. The loop keeps waiting until the job notices it and
        // returns, so the worker is never abandoned.
        connect(&progress, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
        progress.show();
        while (!finished) {
            // The position is in thousandths. For example, 512 KiB done of 2 MiB gives
            // 524288*1000/2097152 = 250. The max guards against a zero Total, and the min keeps
            // the bar below its maximum of 1000.
            progress.setValue(int(std::min<std::size_t>(Done.load() * 1000 / std::max<std::size_t>(Total, 1), 999)));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        QApplication::restoreOverrideCursor();
    }
    worker.join();
    return !cancel;
}

// Searches a copy of the document, not the live editor text, from the range ShownRange gives. On a
// hit it selects the hit in the editor and returns true.
bool TSearchResultsForm::FindRegExpInEditor(TEditor& Editor, const std::string& Pattern) {
    const std::unique_ptr<TLineRegExp> regex = CompileRegExp(Pattern);
    if (!regex) return false;
    const bool down = FProperties.Options & soDown;
    const TDocumentCopy copy = CopyDocument(Editor.Document());
    std::atomic<std::size_t> done{0};
    TRegExpFound f;
    std::size_t start, end;
    ShownRange(Editor, start, end);
    if (!RunWithProgress(QStringLiteral("検索しています..."),
                         [&](const std::atomic<bool>& Cancel) { f = FindRegExp(copy.Text, start, end, *regex, down, &Cancel); },
                         done, copy.Text.size()))
        return false;
    // A limit-over is told to the user. Not-found and cancelled return false with no message here.
    // A wrapped hit shows the status text and is then selected like a plain hit.
    switch (f.Result) {
        case TRegExpFindResult::LimitOver: TellLimitOver(f.Line); return false;
        case TRegExpFindResult::NotFound:
        case TRegExpFindResult::Cancelled: return false;
        case TRegExpFindResult::Wrapped: emit StatusMessage(WrappedStatus(down)); break;
        case TRegExpFindResult::Found: break;
    }
    SelectHit(Editor, f.Start, f.End);
    return true;
}

// Searches only inside the current selection, on a copy of the document, with no thread and no
// progress box. A selection in smBox mode is refused at once. The limit message is shown before
// false is returned.
bool TSearchResultsForm::FindRegExpInSelection(TEditor& Editor, const std::string& Pattern) {
    const std::unique_ptr<TLineRegExp> regex = CompileRegExp(Pattern);
    if (!regex || Editor.SelectionMode() == smBox) return false;
    const TDocumentCopy copy = CopyDocument(Editor.Document());
    const TRegExpFound f = orvane::FindRegExpInSelection(Editor, copy.Text, *regex, FProperties.Options & soDown);
    if (f.Result == TRegExpFindResult::LimitOver) TellLimitOver(f.Line);
    if (f.Result != TRegExpFindResult::Found) return false;
    SelectHit(Editor, f.Start, f.End);
    return true;
}

// Replaces hits in one of three ways: inside the selection, all at once over the whole text, or
// one hit at a time with optional confirmation. The replacement is checked against the pattern's
// group count first, and a read-only editor is left alone after that check.
void TSearchResultsForm::ReplaceRegExp(TEditor& Editor, const std::string& Pattern, const std::string& Replacement) {
    const std::unique_ptr<TLineRegExp> regex = CompileRegExp(Pattern);
    if (!regex) return;
    try {
        CheckReplacement(Replacement, regex->GroupCount());
    } catch (const Exception& e) {
        Inform(this, e.what());
        return;
    }
    if (Editor.ReadOnly()) return;
    const std::string notFound = "検索文字列 '" + FSearchText.toStdString() + "' は見つかりません";
    const TSearchOptions options = FProperties.Options;
    const bool down = options & soDown, all = options & soReplaceAll, confirm = options & soReplaceConfirm;
    auto tellCount = [this](std::size_t Count) {
        const std::string text = std::to_string(Count) + " 件置換しました";
        emit StatusMessage(QString::fromStdString(text));
        Inform(this, text);
    };
    // finish sets FromCursor and refreshes the panel from its settings. The whole-text path and
    // the one-at-a-time path call it; the selection path does not.
    auto finish = [this] {
        FProperties.FromCursor = true;
        RefreshFromSettings();
    };
    // Every hit from From to To replaced as one change, worked out on a copy first: a cancelled
    // or given-up replace changes nothing. -1: nothing was replaced and it was told.
    auto replaceRange = [&](const TDocumentCopy& Copy, std::size_t From, std::size_t To) -> long {
        std::atomic<std::size_t> done{0};
        TReplacePlan plan;
        // Progress is measured over To - From, the length of the range being planned.
        const bool finished = RunWithProgress(
            QStringLiteral("置換しています..."),
            [&](const std::atomic<bool>& Cancel) { plan = PlanRegExpReplace(Copy.Text, *regex, Replacement, From, To, &Cancel, &done); },
            done, To - From);
        // A cancel from the box and a cancel seen by the planner are treated alike: nothing is
        // applied.
        if (!finished || plan.Result.End == TScanEnd::Cancelled) {
            emit StatusMessage(QStringLiteral("置換を取り消しました。文書は変わっていません"));
            return -1;
        }
        if (plan.Result.End == TScanEnd::LimitOver) {
            TellLimitOver(plan.Result.Line);
            return -1;
        }
        // Only a finished plan is applied, in one step, so the range is either wholly replaced or
        // untouched.
        ApplyReplacePlan(Editor, Copy, plan);
        return long(plan.Count);
    };

    if (FProperties.SelectedOnly && Editor.Selected()) {
        // Inside the selection: every hit at once, and the selection then covers the new text.
        if (Editor.SelectionMode() == smBox) return;
        const TDocumentCopy copy = CopyDocument(Editor.Document());
        // The selection end is clipped to the copy's length before it is scanned.
        const std::size_t start = std::size_t(Editor.SelStart()), end = start + std::size_t(Editor.SelLength());
        const long count = replaceRange(copy, start, std::min(end, copy.Text.size()));
        // -1 means the user was already told, 0 means no hit in the selection, and a positive
        // value is the number replaced.
        if (count == 0) Inform(this, "選択範囲内に、" + notFound);
        if (count > 0) tellCount(std::size_t(count));
        return;
    }
    if (all && !confirm) {
        const TDocumentCopy copy = CopyDocument(Editor.Document());
        const long count = replaceRange(copy, 0, copy.Text.size());
        finish();
        if (count == 0) Inform(this, notFound);
        if (count > 0) tellCount(std::size_t(count));
        return;
    }

    // One hit after another, each shown and, when confirming, asked for.
    std::size_t start = std::size_t(std::max(Editor.SelStart(), 0));
    // Searching down starts at the selection start, so a selected hit is replaced first. Searching
    // up starts after the selection's end: a selection at 10 of length 4 gives from = 14.
    std::size_t from = down ? start : start + std::size_t(Editor.Selected() ? Editor.SelLength() : 0);
    std::size_t count = 0;
    bool found = false, first = true, askedAll = false;
    for (;;) {
        // The copy is taken again each round because the previous round changed the editor's text.
        TDocumentCopy copy = CopyDocument(Editor.Document());
        from = std::min(from, copy.Text.size());
        TRegExpFound f;
        std::string replacement;
        auto take = [&](const TRegExpHit& H) {
            f = {TRegExpFindResult::Found, H.Line, H.Start, H.End};
            replacement = ExpandReplacement(Replacement, H.LineText, *H.Match);
        };
        auto search = [&](std::size_t At, bool Wrap) {
            TScanResult r;
            if (down) {
                r = ScanRegExp(copy.Text, *regex, Wrap ? 0 : At, copy.Text.size(), [&](const TRegExpHit& H) {
                    // Searching down, after the first round an empty hit lying exactly at At is
                    // passed over and the scan goes on. This stops a zero-width match where the
                    // last replacement or skip ended from being taken again, so the loop moves
                    // forward.
                    if (!Wrap && !first && H.Start == H.End && H.Start == At) return true;
                    take(H);
                    return false;
                });
            } else {
                // Searching up, the last hit in 0..At is taken. The wrap round uses the whole
                // text.
                r = LastRegExpHit(copy.Text, *regex, 0, Wrap ? copy.Text.size() : At, take);
            }
            if (r.End == TScanEnd::LimitOver) f = {TRegExpFindResult::LimitOver, r.Line, 0, 0};
        };
        search(from, false);
        // Wrapping to the other end is tried only in the first round and only when not replacing
        // all. Replace-all therefore stops at the edge of the text instead of coming back to hits
        // it already passed.
        if (f.Result == TRegExpFindResult::NotFound && first && !all) {
            search(from, true);
            if (f.Result == TRegExpFindResult::Found) emit StatusMessage(WrappedStatus(down));
        }
        if (f.Result == TRegExpFindResult::LimitOver) {
            TellLimitOver(f.Line);
            break;
        }
        if (f.Result != TRegExpFindResult::Found) break;
        found = true;
        first = false;
        SelectHit(Editor, f.Start, f.End);
        const TEditorController::TReplaceAnswer answer =
            (options & soReplaceConfirm) && !askedAll ? AskAtCaret(Editor) : TEditorController::raYes;
        if (answer == TEditorController::raCancel) break;
        if (answer == TEditorController::raNo) {
            // No skips the hit. Searching down moves past it, or one position on for an empty hit
            // (7..7 gives 8). Searching up moves the end of the range to the hit's start. With
            // replace-all off, the loop stops here.
            from = down ? (f.End > f.Start ? f.End : f.Start + 1) : f.Start;
            if (!all) break;
            continue;
        }
        if (answer == TEditorController::raAll) {
            // This hit and the rest, without asking, as one change.
            askedAll = true;
            // Confirmation is turned off in the stored options too.
            FProperties.SetOption(OptionBit(soReplaceConfirm), false);
            // Searching down, the rest runs from the hit's start to the end; searching up, it runs
            // from 0 to the hit's end. The current hit is included either way.
            const long n = down ? replaceRange(copy, f.Start, copy.Text.size()) : replaceRange(copy, 0, f.End);
            if (n > 0) count += std::size_t(n);
            break;
        }
        Editor.SetSelText(replacement);
        ++count;
        if (down) {
            // Searching down resumes after the inserted text, so it is never searched again: a hit
            // at 5..8 replaced by "xyz12" resumes at 10.
            from = f.Start + replacement.size();
        } else {
            from = f.Start;
            // Searching up resumes at the hit's start, with the caret put there, so the next round
            // looks before it.
            Editor.SetSelStart(int(f.Start));
        }
        if (!all) break;
    }
    finish();
    // Not-found is told only when no hit was seen at all. The count is told only in replace-all.
    if (!found)
        Inform(this, notFound);
    else if (all && count > 0)
        tellCount(count);
}

}  // namespace orvane
