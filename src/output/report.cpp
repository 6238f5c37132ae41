/*
 * Lays out the configuration as fixed-column text and delivers it to a file or the clipboard.
 * WriteFile and DoCopy both have DoWrite build the complete report in memory first, then hand it
 * on and choose their closing message by Marked, which DoWrite sets on every run. DoWrite emits
 * either the bare item lines of a marked group or header, items and trailer. Two small helpers do
 * the column work: Line collects a line in its own string, ItemLine appends straight to the
 * report. WriteFile also settles the file name, which lives in the shared OutputNames and is
 * changed in place.
 */
#include "output/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace zemo {

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr int kTitleHeading = 1;
constexpr int kFirstCustomerHeading = 31;
constexpr int kFirstClosingHeading = 13;
constexpr int kClosingLines = 9;
constexpr int kCustomerLineColumns = 48;
constexpr int kCustomerTextColumn = 18;
constexpr int kCustomerTextChars = kCustomerFieldBytes - 1;
constexpr int kDateChars = 11;

constexpr std::array<std::string_view, 8> kRefusedExtensions = {".CMD", ".SCN", ".SYS", ".DLL",
                                                                ".PRC", ".CFG", ".EXE", ".CFF"};

// One report line under construction: texts are placed at columns, the gaps filled with blanks.
// A text that would start inside an earlier one follows it instead of overwriting it.
class Line {
  public:
    void Put(int column, std::string_view text) {
        // Padding only ever lengthens the line. With 12 characters present, a text meant for
        // column 9 is simply appended at 12, so nothing is lost but later columns may shift.
        if (text_.size() < static_cast<size_t>(std::max(column, 0)))
            text_.resize(static_cast<size_t>(column), ' ');
        text_ += text;
    }
    // The text's last character in column `end`; an empty text places nothing.
    void PutEnding(int end, std::string_view text) {
        // For end 51 an 8-character text starts at 51 + 1 - 8 = 44 and fills columns 44 to 51. A
        // text too long for its end column starts at 0 or follows what is there.
        if (!text.empty())
            Put(std::max(0, end + 1 - static_cast<int>(text.size())), text);
    }
    void PadTo(int columns) {
        // A line already wider is left alone, not cut.
        if (text_.size() < static_cast<size_t>(columns))
            text_.resize(static_cast<size_t>(columns), ' ');
    }
    void EndInto(std::string& out) {
        out += text_;
        out += kCrLf;
        // Clearing lets one Line object serve for line after line; ending it while empty writes a
        // blank line.
        text_.clear();
    }

  private:
    std::string text_;
};

// An item line written straight into the report: texts placed at columns of the line, as Line
// places them, without a string of its own.
class ItemLine {
  public:
    // Columns are measured from the report's length at construction, so nothing else may append to
    // the string until End. With 152 bytes already written, column 9 is offset 161.
    explicit ItemLine(std::string& out) : out_(out), start_(out.size()) {}
    void Put(int column, std::string_view text) {
        const size_t at = start_ + static_cast<size_t>(std::max(column, 0));
        if (out_.size() < at)
            out_.resize(at, ' ');
        out_ += text;
    }
    void PutEnding(int end, std::string_view text) {
        if (!text.empty())
            Put(std::max(0, end + 1 - static_cast<int>(text.size())), text);
    }
    void End(int columns) {
        const size_t at = start_ + static_cast<size_t>(columns);
        if (out_.size() < at)
            out_.resize(at, ' ');
        out_ += kCrLf;
    }

  private:
    std::string& out_;
    size_t start_;
};

// Up to the terminator, at most `n` characters.
std::string_view Terminated(const char* p, size_t n) {
    // If no terminator is found, std::find returns p + n and the view is n characters long. The
    // view points into the caller's memory and must not outlive it.
    return {p, static_cast<size_t>(std::find(p, p + n, '\0') - p)};
}

// (74 - L) / 2 blanks before the text.
void Centred(Line& line, std::string_view text) {
    // A 20-character text starts at (74 - 20) / 2 = 27. One wider than the page gives a negative
    // column, which Put treats as 0.
    line.Put((kReportColumns - static_cast<int>(text.size())) / 2, text);
}

}  // namespace

FileDialogParams TextFileDialog(const Texts& texts, int siract) {
    FileDialogParams p;
    switch (siract) {
        case kCmdSaveTextAs:
            p.title = texts.Program(ProgramText::SaveTextAsTitle);
            break;
        case kCmdAppendText:
            p.title = texts.Program(ProgramText::AppendTitle);
            break;
        case kCmdAppendTextTo:
            p.title = texts.Program(ProgramText::AppendToTitle);
            break;
        default:
            // Plain Save Text comes here when it has no file name yet.
            p.title = texts.Program(ProgramText::SaveTextTitle);
            break;
    }
    p.filterName = texts.Program(ProgramText::AllFilesFilter);
    p.filterPattern = "*.*";
    p.defaultExtension = "txt";
    p.pathMustExist = true;
    p.hideReadOnly = true;
    return p;
}

bool RefusedTextExtension(std::string& path) {
    // Only the file name's own "." counts: upper-casing a directory's name would name another
    // directory on this file system.
    const size_t dot = ExtensionPos(path);
    if (dot == std::string::npos)
        return false;
    // The caller's name is changed even when the extension is accepted: "offer.txt" becomes
    // "offer.TXT", and WriteFile saves under that spelling.
    for (size_t i = dot; i < path.size(); ++i)
        if (path[i] >= 'a' && path[i] <= 'z')
            path[i] = static_cast<char>(path[i] - 'a' + 'A');
    // Only the point and three characters are compared, so ".exe1" is refused as ".EXE", while a
    // shorter extension matches nothing.
    const std::string_view ext = std::string_view(path).substr(dot, 4);
    return std::find(kRefusedExtensions.begin(), kRefusedExtensions.end(), ext) !=
           kRefusedExtensions.end();
}

bool TextReport::FindMarkedGroup(int& first, int& count) const {
    const WorkAreas& a = cfg_.areas();
    // A negative last group makes the loop run zero times, so an empty configuration reports no
    // mark.
    const int last = std::min<int>(a.LastGroup(), kMaxGroups - 1);
    int start = 0;
    for (int g = 0; g <= last; ++g) {
        // Must precede the array access: start is a running sum of line counts and is not
        // otherwise bounded.
        if (start < 0 || start >= kMaxLines)
            return false;
        // The mark is looked for only on a group's first line, and the first marked group ends the
        // search.
        if (a.lLine()[static_cast<size_t>(start)].text == kMarked.text) {
            first = start;
            count = cfg_.LineCount(g);
            return true;
        }
        start += cfg_.LineCount(g);
    }
    return false;
}

void TextReport::WriteItemLine(std::string& out, int line) {
    ItemLine l(out);
    l.Put(0, cfg_.ColPartNum(line));
    l.Put(9, cfg_.ColDescr(line));
    // The right-aligned columns end at 51, 58 and 73, the same ends WriteHeader uses for their
    // headings; change them together.
    l.PutEnding(51, list_.Cell(line, 2).text);
    l.PutEnding(58, list_.Cell(line, 3).text);
    l.PutEnding(73, list_.Cell(line, 4).text);
    l.End(kReportColumns);
}

void TextReport::WriteHeader(std::string& out) {
    Line l;
    l.EndInto(out);
    Centred(l, HeadingText(texts_, kTitleHeading, 25));
    l.EndInto(out);
    l.EndInto(out);

    bool anyCustomer = false;
    const char* cus = reinterpret_cast<const char*>(cfg_.areas().ptrCus());
    for (int i = 0; i < kCustomerFields; ++i) {
        const char* field = cus + i * kCustomerFieldBytes;
        // A field that starts with a terminator gets no line at all, not even its heading.
        if (field[0] == 0)
            continue;
        anyCustomer = true;
        l.Put(0, HeadingText(texts_, kFirstCustomerHeading + i, 15));
        l.Put(kCustomerTextColumn, Terminated(field, kCustomerTextChars));
        l.PadTo(kCustomerLineColumns);
        l.EndInto(out);
    }
    // The separating blank line appears only if some customer field was printed.
    if (anyCustomer)
        l.EndInto(out);

    l.Put(0, HeadingText(texts_, 2, 18));
    l.PadTo(20);
    l.Put(20, pricing_.type());
    l.EndInto(out);

    l.Put(0, HeadingText(texts_, 3, 18));
    l.Put(20, Terminated(cfg_.dSlots.data(), cfg_.dSlots.size()));
    l.Put(40, HeadingText(texts_, 5, 16));
    // The view has a fixed length and does not stop at a terminator, unlike the slots text above.
    l.Put(57, std::string_view(startup_.today.data(), kDateChars));
    l.EndInto(out);

    l.Put(0, HeadingText(texts_, 4, 20));
    l.Put(20, pricing_.dDate().substr(0, kDateChars));
    l.Put(40, HeadingText(texts_, 6, 16));
    l.Put(57, kProgramVersion);
    l.EndInto(out);
    l.EndInto(out);

    // The column headings and a "-" under each of their characters.
    struct Placed {
        int column;
        std::string text;
    };
    const std::string h7 = HeadingText(texts_, 7, 7);
    const std::string h8 = HeadingText(texts_, 8, 30);
    const std::string h9 = HeadingText(texts_, 9, 11);
    const std::string h10 = HeadingText(texts_, 10, 7);
    const std::string h11 = HeadingText(texts_, 11, 15);
    // Same arithmetic as PutEnding, but the column is needed as a value because the heading and
    // its dashes are both placed from it.
    auto ending = [](int end, const std::string& t) {
        return std::max(0, end + 1 - static_cast<int>(t.size()));
    };
    const std::array<Placed, 5> heads = {{
        {(7 - static_cast<int>(h7.size())) / 2, h7},
        {10 + (30 - static_cast<int>(h8.size())) / 2, h8},
        {ending(51, h9), h9},
        {ending(58, h10), h10},
        {ending(73, h11), h11},
    }};
    // The dashes have the same lengths and columns as the headings, so if one heading is pushed
    // right by its neighbour, its underline moves equally.
    Line under;
    for (const Placed& h : heads) {
        l.Put(h.column, h.text);
        under.Put(h.column, std::string(h.text.size(), '-'));
    }
    l.PadTo(kReportColumns);
    l.EndInto(out);
    under.PadTo(kReportColumns);
    under.EndInto(out);
    l.EndInto(out);
}

void TextReport::WriteTrailer(std::string& out) {
    Line l;
    l.EndInto(out);
    l.Put(42, HeadingText(texts_, kTotalHeading, 15));
    l.PutEnding(73, list_.TotalText());
    l.PadTo(kReportColumns);
    l.EndInto(out);
    l.EndInto(out);
    for (int k = 0; k < kClosingLines; ++k) {
        const std::string text = HeadingText(texts_, kFirstClosingHeading + k, 66);
        // An empty closing text, or one that begins with a blank, is skipped without leaving a
        // blank line.
        if (text.empty() || text[0] == ' ')
            continue;
        Centred(l, text);
        l.EndInto(out);
    }
}

size_t TextReport::DoWrite(std::string& buffer) {
    buffer.clear();
    // Room for the header, every line at its usual width and the closing lines.
    constexpr size_t kItemBytes = kReportColumns + 2;
    buffer.reserve(static_cast<size_t>(std::clamp(cfg_.areas().curline, 0, kMaxLines)) *
                       kItemBytes +
                   40 * kItemBytes);
    // Reset on each run, since the callers read it afterwards to choose their message.
    Marked = 0;
    int first = 0;
    int count = 0;
    if (FindMarkedGroup(first, count)) {
        Marked = 1;
        // A negative count is taken as 0 and the end is capped at kMaxLines, so the loop stays
        // within the line range.
        const int end = std::min(first + std::max(count, 0), kMaxLines);
        for (int line = first; line < end; ++line) WriteItemLine(buffer, line);
        return buffer.size();
    }
    WriteHeader(buffer);
    const int lines = std::clamp(cfg_.areas().curline, 0, kMaxLines);
    for (int line = 0; line < lines; ++line) WriteItemLine(buffer, line);
    WriteTrailer(buffer);
    return buffer.size();
}

std::string TextReport::Report() {
    std::string report;
    DoWrite(report);
    return report;
}

int TextReport::WriteFile(int siract) {
    texts_.ZEMOGetMessage(reportmsg::kWriting);
    // A reference, so a path chosen in the dialog, the upper-cased extension and the blanking
    // after a failure all remain in names_ for the next command.
    std::string& name = names_.szFileName;
    const bool append = siract == kCmdAppendText || siract == kCmdAppendTextTo;
    bool cancelled = false;
    // Only Save Text onto a known name asks here. A refusal also skips the dialog below and ends
    // as a cancel.
    if (siract == kCmdSaveText && !name.empty())
        cancelled = !ConfirmOverwrite(ui_, texts_, name);
    if (!cancelled && (name.empty() || siract == kCmdSaveTextAs || siract == kCmdAppendTextTo)) {
        if (std::optional<std::string> path = ui_.FileDialog(TextFileDialog(texts_, siract)))
            name = *path;
        else
            cancelled = true;
    }
    if (cancelled || NamesNoFile(name)) {
        texts_.ZEMOGetMessage(reportmsg::kCancelled);
        return kOk;
    }
    // Has to run before FileSystemPath, because it may change the name that path is made from.
    if (RefusedTextExtension(name)) {
        texts_.ZEMOGetMessage(reportmsg::kRefusedExtension);
        return kRefused;
    }
    std::string report;
    DoWrite(report);
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(report.data()), report.size());
    const std::string path = FileSystemPath(name);
    int error = 0;
    const SaveStatus saved = append ? AppendFileVia(*writer_, path, bytes, &error)
                                    : SaveFileVia(*writer_, path, bytes, &error);
    // The failure is reported before the switch, while name still holds the file it concerns.
    if (saved != SaveStatus::Saved)
        ReportSaveFailure(ui_, name, error);
    switch (saved) {
        case SaveStatus::NotCreated:
        case SaveStatus::NotReplaced:
            // The name is dropped when the file could not be created or replaced; NotWritten keeps
            // it.
            name = BlankFileName();
            return kRefused;
        case SaveStatus::NotWritten:
            return kRefused;
        case SaveStatus::Saved:
            break;
    }
    texts_.ZEMOGetMessage(Marked ? reportmsg::kWrittenMarked : reportmsg::kWritten);
    return kOk;
}

int TextReport::DoCopy() {
    // An empty configuration is turned away before DoWrite, so Marked keeps the value of the
    // previous report.
    if (cfg_.areas().curline < 1)
        return kRefused;
    std::string report;
    DoWrite(report);
    // When the clipboard refuses, no message is set here, but Marked already describes the report
    // just built.
    if (!ui_.SetClipboardText(report))
        return kRefused;
    texts_.ZEMOGetMessage(Marked ? reportmsg::kCopiedMarked : reportmsg::kCopied);
    return kOk;
}

}  // namespace zemo
