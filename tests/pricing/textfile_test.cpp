#include "pricing/textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "pricing/lowbytes.h"

namespace zemo {
namespace {

using test::ToBytes;

// Every delivered line with its trailing blanks removed, and its line number.
struct Delivered {
    std::vector<std::string> lines;
    // Holds 0 where a batch does not tell the number of a line.
    std::vector<int> lineNums;
    // Filled by ReadAllBuilt alone, from the return value of MakeLine.
    std::vector<int> counts;
    bool readFailed = false;
};

// A delivered line's 80 columns without the trailing blanks.
std::string Shown(const TextFileReader::LineView& view) {
    std::string line;
    // Columns count from 1 here, unlike the string indexes used by the model.
    for (int col = 1; col <= TextFileReader::kColumns; ++col) line += view.At(col);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The lines as NextLine shows them (in place where it can), without the counts.
Delivered ReadInPlace(std::string_view bytes) {
    TextFileReader r;
    Delivered d;
    if (r.OpenBytes(ToBytes(bytes)) != 0) {
        d.readFailed = r.readFailed();
        return d;
    }
    TextFileReader::LineView view;
    // The limit ends the test if the reader should never report the end of the file.
    while (r.NextLine(view) && d.lines.size() <= 100000) {
        EXPECT_LE(view.length, TextFileReader::kColumns);
        d.lines.push_back(Shown(view));
        d.lineNums.push_back(r.LineNum());
    }
    d.readFailed = r.readFailed();
    return d;
}

// The reader's rules applied one byte at a time, with nothing found in advance: what both
// ways of reading must deliver.
Delivered ReadByRule(std::string_view bytes) {
    constexpr size_t kBlock = TextFileReader::kBlockBytes;
    Delivered d;
    if (bytes.empty()) {
        d.readFailed = true;
        return d;
    }
    // The whole text decides the kind of file: a single carriage return anywhere makes CR the line
    // end, and a lone LF then ends nothing.
    const bool unix = bytes.find('\r') == std::string_view::npos;
    const char terminator = unix ? '\n' : '\r';
    size_t blockStart = 0, blockEnd = std::min(bytes.size(), kBlock), pos = 0;
    // Past the end of a block this gives the marker a reader would find there: 1 after a full
    // block, meaning that more may follow, and 2 after a short one, meaning the end of the data.
    // The same values inside the text act the same way.
    auto byteAt = [&](size_t p) {
        return p < blockEnd ? bytes[p] : blockEnd - blockStart == kBlock ? '\1' : '\2';
    };
    int lineNum = 0;
    for (;;) {
        // Counted before the line is judged, so comments and blank lines use up numbers too.
        ++lineNum;
        std::string line(TextFileReader::kColumns, ' ');
        size_t column = 0;
        for (bool complete = false; !complete;) {
            const char c = byteAt(pos);
            if (c == '\t') {
                ++pos;
                // Moves to the next multiple of 8: column 2 goes to 8, and column 8 goes on to 16.
                // The skipped columns stay blank.
                column = (column / 8 + 1) * 8;
            } else if (c == '\1') {
                // Marker 1 in a short block, or with no block after it, counts as a failed read.
                // Otherwise reading goes on at the next block, with the line and column kept, so a
                // line may cross the boundary.
                if (blockEnd - blockStart != kBlock || blockStart + kBlock >= bytes.size()) {
                    d.readFailed = true;
                    return d;
                }
                blockStart += kBlock;
                blockEnd = std::min(bytes.size(), blockStart + kBlock);
                pos = blockStart;
            } else if (c == '\2') {
                // The line being built is dropped, because a line is delivered only after its line
                // end.
                return d;
            } else if (c == '\r' || c == '\n' || c == '\0') {
                // The three tests run in this order on whatever byte pos has reached, so CR, LF
                // and a 0 byte can be used up in one pass. After a completed line the 0 byte
                // leaves no trace; inside a line it leaves one blank column.
                if (byteAt(pos) == terminator) {
                    complete = true;
                    ++pos;
                }
                if (!unix && byteAt(pos) == '\n')
                    ++pos;
                if (byteAt(pos) == '\0') {
                    ++pos;
                    ++column;
                }
            } else {
                // Text past column 80 is dropped, but the column goes on counting, so a later tab
                // cannot bring text back into the line.
                if (column < line.size())
                    line[column] = c;
                ++column;
                ++pos;
            }
        }
        // The star counts only in the first column; a line with a blank before it is delivered.
        if (line[0] == '*' || line.find_first_not_of(' ') == std::string::npos)
            continue;
        line.erase(line.find_last_not_of(' ') + 1);
        d.lines.push_back(line);
        d.lineNums.push_back(lineNum);
    }
}

// The lines as NextLines gives them, in batches of 1 to 70, with the line number where a
// batch tells it (after a full one, the number of its last line).
Delivered ReadInBatches(std::string_view bytes) {
    TextFileReader r;
    Delivered d;
    if (r.OpenBytes(ToBytes(bytes)) != 0) {
        d.readFailed = r.readFailed();
        return d;
    }
    // Must hold the largest batch, which is 70.
    TextFileReader::LineView views[70];
    // The batch size runs 1, 2, up to 70 and starts again at 1, since 70 % 70 + 1 is 1. Batches
    // therefore end at changing places in the file.
    for (int batch = 1; d.lines.size() <= 100000; batch = batch % 70 + 1) {
        const int n = r.NextLines(views, batch);
        EXPECT_LE(n, batch);
        if (n == 0)
            break;
        for (int i = 0; i < n; ++i) {
            d.lines.push_back(Shown(views[i]));
            d.lineNums.push_back(0);
        }
        // A full batch stops at its last line; a short one has looked further.
        if (n == batch)
            d.lineNums.back() = r.LineNum();
    }
    d.readFailed = r.readFailed();
    return d;
}

// Declared ahead because ReadAll calls it before its definition.
Delivered ReadAllBuilt(std::string_view bytes);

// Every file is read both ways, which must agree line for line and in the line numbers with
// each other and with the rules applied byte by byte.
Delivered ReadAll(std::string_view bytes) {
    Delivered built = ReadAllBuilt(bytes);
    Delivered inPlace = ReadInPlace(bytes);
    Delivered byRule = ReadByRule(bytes);
    Delivered batches = ReadInBatches(bytes);
    EXPECT_EQ(batches.lines, built.lines);
    EXPECT_EQ(batches.readFailed, built.readFailed);
    // Both lengths bound the loop, since a mismatch in the number of lines has only been recorded
    // by then and does not stop the function.
    for (size_t i = 0; i < batches.lineNums.size() && i < built.lineNums.size(); ++i)
        if (batches.lineNums[i] != 0) {
            EXPECT_EQ(batches.lineNums[i], built.lineNums[i]) << "line " << i;
        }
    EXPECT_EQ(inPlace.lines, built.lines);
    EXPECT_EQ(inPlace.lineNums, built.lineNums);
    EXPECT_EQ(inPlace.readFailed, built.readFailed);
    EXPECT_EQ(built.lines, byRule.lines);
    EXPECT_EQ(built.lineNums, byRule.lineNums);
    EXPECT_EQ(built.readFailed, byRule.readFailed);
    // This result is the one returned because it alone carries the character counts.
    return built;
}

Delivered ReadAllBuilt(std::string_view bytes) {
    TextFileReader r;
    Delivered d;
    if (r.OpenBytes(ToBytes(bytes)) != 0) {
        d.readFailed = r.readFailed();
        return d;
    }
    // MakeLine returns the number of characters taken, and 0 once no line is left, which ends the
    // loop.
    while (int n = r.MakeLine()) {
        std::string line(r.fBuf(), TextFileReader::kColumns);
        // The buffer is always 80 columns wide and closed by a 0 byte at index 80, however short
        // the line was.
        EXPECT_EQ(r.fBuf()[TextFileReader::kColumns], 0);
        line.erase(line.find_last_not_of(' ') + 1);
        d.lines.push_back(line);
        d.lineNums.push_back(r.LineNum());
        d.counts.push_back(n);
        if (d.lines.size() > 100000)
            break;
    }
    d.readFailed = r.readFailed();
    return d;
}

// A text and the lines expected from it, without trailing blanks.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextFileLines, DeliversTheLinesOfTheFile) {
    EXPECT_EQ(ReadAll(GetParam().bytes).lines, GetParam().lines);
}

// The zero-byte case passes its length, 5, because a string built from the plain literal would
// stop at the 0. In "TabAtColumn7" the tab fills a single column, while one column later it fills
// eight. The marker cases put text after the marker to show that it is not delivered.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileLines,
    ::testing::Values(LineCase{"TabToColumn8", "ab\tcd\r\n", {"ab      cd"}},
                      LineCase{"TabAtColumn7", "abcdefg\tX\r\n", {"abcdefg X"}},
                      LineCase{"TabAtColumn8", "abcdefgh\tX\r\n", {"abcdefgh        X"}},
                      LineCase{"TextThenTab", "ab\t\r\n", {"ab"}},
                      LineCase{"LongLineCut",
                               std::string(100, 'x') + "\r\nnext\r\n",
                               {std::string(80, 'x'), "next"}},
                      LineCase{"CommentAndBlankSkipped", "* note\r\n \t  \r\n\r\nx\r\n", {"x"}},
                      LineCase{"UnfinishedLastLineLost", "a\r\nb", {"a"}},
                      LineCase{"LoneCrEndsLine", "a\rb\r", {"a", "b"}},
                      LineCase{"LoneLfContinuesLine", "a\nb\r\n", {"ab"}},
                      LineCase{"ZeroByteLeavesAColumn", std::string("a\0b\r\n", 5), {"a b"}},
                      LineCase{"EndOfDataMarker", "a\r\n\x02z\r\n", {"a"}},
                      LineCase{"EndOfBlockMarkerInShortBlock", "a\r\n\x01z\r\n", {"a"}},
                      LineCase{"UnixFileLfEndsLines", "a\nb\n\nc", {"a", "b"}},
                      LineCase{"UnixFileTabsAndComments", "*x\n\tq\n", {"        q"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextFile, CountsTheCharactersTakenAndEveryPhysicalLine) {
    Delivered d = ReadAll("* c\r\nab\tcd\r\n\r\nxyz\r\n");
    ASSERT_EQ(d.lines.size(), 2u);
    // The first count is 4 for a, b, c and d; the six blanks that the tab stands for are not
    // counted.
    EXPECT_EQ(d.counts, (std::vector<int>{4, 3}));
    EXPECT_EQ(d.lineNums, (std::vector<int>{2, 4}));
    // Unix lines count the same way.
    EXPECT_EQ(ReadAll("a\n\nb\n").lineNums, (std::vector<int>{1, 3}));
}

TEST(TextFile, ALineAcrossTheBlockBoundaryIsDeliveredWhole) {
    // Comment lines up to 6 bytes before the boundary, then a line that crosses it.
    std::string bytes;
    while (bytes.size() + 8 <= TextFileReader::kBlockBytes - 6) bytes += "*234567\r\n";
    // The blanks end 6 bytes before the boundary and their line end takes two more, so ABCD closes
    // the first block and the rest of the line opens the second.
    bytes += std::string(TextFileReader::kBlockBytes - 6 - bytes.size(), ' ') + "\r\n";
    bytes += "ABCDEFGHIJKL\r\nlast\r\n";
    Delivered d = ReadAll(bytes);
    EXPECT_EQ(d.lines, (std::vector<std::string>{"ABCDEFGHIJKL", "last"}));
}

TEST(TextFile, AFileOfWholeBlocksEndsAfterItsLastLine) {
    std::string line = std::string(14, 'q') + "\r\n";
    std::string bytes;
    while (bytes.size() < TextFileReader::kBlockBytes * 2) bytes += line;
    // Lines of 16 bytes must fill the blocks exactly, or the file would end in a short block and
    // the case would not arise.
    ASSERT_EQ(bytes.size() % TextFileReader::kBlockBytes, 0u);
    Delivered d = ReadAll(bytes);
    EXPECT_EQ(d.lines.size(), bytes.size() / line.size());
    // The last block is full, so the reader looks for another and finds none. That sets the flag
    // even though the lines were all delivered.
    EXPECT_TRUE(d.readFailed);
}

TEST(TextFile, AMarkerOneInAFullBlockSkipsTheRestOfThatBlock) {
    // The first four bytes and the filler make exactly one full block, so "b" is the first byte of
    // the next one.
    std::string bytes = "a\r\n\x01" + std::string(TextFileReader::kBlockBytes - 4, 'z');
    bytes += "b\r\n";
    EXPECT_EQ(ReadAll(bytes).lines, (std::vector<std::string>{"a", "b"}));
}

// Random files of one to three blocks and a bit: lines of every length (past 80 columns and
// across block ends), tabs, lone and paired CR and LF, 0 bytes after line ends and inside
// lines, control bytes that end nothing, comments and blank lines, now and then a marker, and
// files without CR. Read every way, they must agree line by line.
TEST(TextFile, RandomFilesReadTheSameEveryWay) {
    // A fixed seed gives the same files in each run, so the round number in a failure is enough to
    // find the text again.
    std::mt19937 rng(122526);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 300; ++round) {
        const bool unix = round % 3 == 0;
        const bool markers = round % 5 == 1;
        const size_t size = 1 + rng() % (3 * TextFileReader::kBlockBytes + 500);
        std::string bytes;
        while (bytes.size() < size) {
            const int kind = pick(100);
            if (kind < 60) {
                // About one line in ten may run to 199 characters, which takes it past column 80.
                const int len = pick(10) == 0 ? pick(200) : pick(70);
                for (int i = 0; i < len; ++i) bytes += static_cast<char>(' ' + pick(95));
            } else if (kind < 75) {
                bytes += unix ? "\n" : "\r\n";
            } else if (kind < 80) {
                bytes += unix ? "\n" : "\r";
            } else if (kind < 84) {
                bytes += '\t';
            } else if (kind < 87) {
                bytes += '\n';
            } else if (kind < 89) {
                bytes += '\0';
            } else if (kind < 91) {
                // These values are below 14 like the line ends and tabs, yet they must be
                // delivered as text.
                bytes += "\x03\x05\x08\x0b\x0c"[pick(5)];
            } else if (kind < 94) {
                bytes += "*";
            } else if (kind < 97) {
                bytes += "   ";
            } else if (kind < 98) {
                bytes += static_cast<char>(0x80 + pick(128));
            } else if (markers && pick(20) == 0) {
                bytes += pick(4) == 0 ? '\2' : '\1';
            }
        }
        // The last piece may have overshot; cutting it also lets files end in the middle of a line
        // or between CR and LF.
        bytes.resize(size);
        SCOPED_TRACE("round " + std::to_string(round));
        ReadAll(bytes);
    }
}

// Every way of marking the low bytes that this processor runs marks exactly the bytes below
// 14, whatever the other bytes are.
TEST(TextFile, EveryLowByteMarkerMarksTheBytesBelow14) {
    LowByteMarker markers[4];
    const int count = LowByteMarkers(markers);
    ASSERT_GE(count, 1);
    std::mt19937 rng(14);
    constexpr size_t kWords = 40;
    std::vector<uint8_t> bytes(64 * kWords);
    // The first 256 bytes hold each value once. After them a third of the bytes are drawn from 0
    // to 15, which gives plenty of low runs and values on both sides of the limit.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i < 256 ? i : rng() % (i % 3 == 0 ? 16 : 256));
    std::vector<uint64_t> low(kWords), runs(kWords);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint64_t bit = uint64_t{1} << (i % 64);
        if (bytes[i] < 14)
            low[i / 64] |= bit;
        // Marks the first byte of each run of low bytes. The look back crosses words: byte 64
        // starts a run only if byte 63 is not low.
        if (bytes[i] < 14 && (i == 0 || bytes[i - 1] >= 14))
            runs[i / 64] |= bit;
    }
    for (int m = 0; m < count; ++m) {
        // The words start with bits already set, so a marker that skips a word or merely adds bits
        // to it is caught.
        std::vector<uint64_t> gotLow(kWords, 0x5555), gotRuns(kWords, 0x5555);
        markers[m].mark(bytes.data(), kWords, gotLow.data(), gotRuns.data());
        EXPECT_EQ(gotLow, low) << markers[m].name;
        EXPECT_EQ(gotRuns, runs) << markers[m].name;
    }
    std::vector<uint64_t> gotLow(kWords), gotRuns(kWords);
    // The 63 extra bytes do not make up another 64, so the call must still fill exactly the 40
    // words that the results have room for.
    MarkLowBytes(bytes.data(), bytes.size() + 63, gotLow.data(), gotRuns.data());
    EXPECT_EQ(gotLow, low);
    EXPECT_EQ(gotRuns, runs);
}

// The control bytes of a file (below 32, but not tab, LF or CR), counted 16 at a time with the
// rest one by one: files of every length around the 16-byte steps and beyond the 255 steps
// after which the counts are summed, against a count byte by byte.
TEST(TextFile, CountsTheControlBytesOfTheWholeFile) {
    std::mt19937 rng(32);
    for (const size_t size : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{4079},
                              size_t{4080}, size_t{4096}, size_t{70001}}) {
        Bytes bytes(size);
        // Mostly text, and the bytes just around the bounds.
        for (uint8_t& b : bytes) {
            const unsigned pick = rng() % 8;
            b = pick == 0 ? static_cast<uint8_t>(rng() % 34) : static_cast<uint8_t>('a' + pick);
        }
        size_t want = 0;
        for (const uint8_t b : bytes) want += b < 32 && b != 9 && b != 10 && b != 13;
        TextFileReader r;
        ASSERT_EQ(r.OpenBytes(bytes), 0);
        EXPECT_EQ(r.ControlBytes(), want) << size;
    }
}

// The flag tells the two failures apart: an empty file sets it, while a missing one leaves it
// clear, even when the same reader failed on an empty file just before.
TEST(TextFile, AnEmptyOrMissingFileCannotBeOpened) {
    TextFileReader r;
    EXPECT_EQ(r.OpenBytes({}), 8);
    EXPECT_TRUE(r.readFailed());
    EXPECT_EQ(r.MakeLine(), 0);
    EXPECT_EQ(r.ZEMOOpenFile("/nonexistent/zemo/pricing.pro"), 8);
    EXPECT_FALSE(r.readFailed());
}

TEST(TextFile, ReadsAFileFromDisk) {
    test::TempDir dir;
    EXPECT_TRUE(dir.Write("list.dat", "one\r\ntwo\r\n"));
    TextFileReader r;
    ASSERT_EQ(r.ZEMOOpenFile(dir.path() + "list.dat"), 0);
    EXPECT_GT(r.MakeLine(), 0);
    EXPECT_GT(r.MakeLine(), 0);
    EXPECT_EQ(r.MakeLine(), 0);
    // Asking again after the end must go on giving 0.
    EXPECT_EQ(r.MakeLine(), 0);
}

}  // namespace
}  // namespace zemo
