#pragma once
// The reader of the text data files (the pricing profile and the price lists): one logical line
// at a time as 80 space-filled columns, tabs expanded to multiples of 8, comment lines ("*" in
// column 1) and blank lines skipped, the physical line number kept for error reports.
//
// The file is taken in blocks of 16384 bytes as it always was, and the bytes 1 and 2 keep their
// meaning of end of block and end of data: a 1 in the data skips the rest of its block, a 2 ends
// the data. A line ends only at CR (a lone LF continues it) and an unfinished last line is lost,
// except in a file without any CR byte: that is a Unix text file, and LF ends its lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/bytes.h"

namespace zemo {

class TextFileReader {
  public:
    static constexpr size_t kBlockBytes = 16384;
    static constexpr int kColumns = 80;
    // The largest profile or price list read: far beyond any real one, and a file that is no
    // text file at all (a disk image named by mistake) is not read until memory runs out.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // Opens the file `filename` and takes its first block; LineNum starts again at 0. Returns 0,
    // or 8 when the file cannot be opened, is larger than kMaxFileBytes or holds no byte
    // (readFailed() then tells the second).
    [[nodiscard]] int ZEMOOpenFile(const std::string& filename);
    // The same over bytes already in memory.
    [[nodiscard]] int OpenBytes(Bytes data);

    // Builds the next delivered line in fBuf(). Returns the number of characters taken from the
    // file into it (more than 0), or 0 at the end of the data.
    [[nodiscard]] int MakeLine();

    // The line: 80 columns and a terminating 0.
    const char* fBuf() const { return fBuf_.data(); }

    // A delivered line seen where it lies: its first `length` columns (at most 80) are
    // `text[0 .. length)`, and every later column is a blank, as in fBuf().
    struct LineView {
        const char* text = nullptr;
        int length = 0;
        // How many bytes from `text` on may be read (0 when unknown): the line's and those
        // after it, which a reader of fixed-size chunks may load and then mask off.
        int readable = 0;
        // The physical line number of the line (LineNum() when it was delivered).
        int lineNum = 0;
        // Column `col` (1-based); outside the line, a blank.
        char At(int col) const { return col >= 1 && col <= length ? text[col - 1] : ' '; }
    };
    // The next delivered line, as MakeLine would build it, without copying it when it is a
    // plain line (no tab, no marker or 0 byte, its end in the same block); otherwise MakeLine
    // builds it and `line` shows fBuf(). The view stays valid until the next call. Returns
    // false at the end of the data.
    bool NextLine(LineView& line);
    // Up to `max` delivered lines at once, each as NextLine would give it, for a caller that
    // takes many: at most the last of them shows fBuf(), and when `max` lines come, no line
    // past them is read (LineNum is the last one's). The views stay valid until the next
    // call. Returns how many, or 0 where NextLine would have returned false.
    [[nodiscard]] int NextLines(LineView* lines, int max);
    // The bytes of the file.
    size_t bytes() const { return data_.size(); }
    // Of them, those below 32 other than tab, LF and CR: a text file has next to none.
    size_t ControlBytes() const;
    // Physical lines started since the file was opened, comment and blank lines included.
    int LineNum() const { return LineNum_; }
    // A block read delivered nothing (an empty file, or the end of a file whose size is a
    // multiple of the block size).
    bool readFailed() const { return readFailed_; }

  private:
    [[nodiscard]] int ReadBlock();
    // Marks in stops_ every byte of the block that may stop a scan.
    void ClassifyBlock();
    // The byte at `pos` as the block buffer shows it: the data, then the marker after the block.
    uint8_t ByteAt(size_t pos) const {
        return pos < blockEnd_ ? data_[pos] : (blockFull_ ? uint8_t{1} : uint8_t{2});
    }
    void Copy(size_t from, size_t len, int& column, int& count);
    // The first position from `pos` on (up to the block's end) that holds a stop byte, or the
    // end of the block.
    size_t ScanToStop(size_t pos) const;
    // Delivers up to `max` plain lines from pos_ on in place, skipping comment and blank ones,
    // and stops before the first line that is not plain (nothing of it consumed).
    [[nodiscard]] int PlainLines(LineView* lines, int max);

    // The file's bytes: read into a buffer that nothing fills first, or taken from a caller.
    class HeldBytes {
      public:
        void Take(Bytes bytes);
        void Take(std::unique_ptr<uint8_t[]> bytes, size_t size);
        void clear() { Take(Bytes{}); }
        const uint8_t* data() const { return data_; }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        uint8_t operator[](size_t i) const { return data_[i]; }

      private:
        Bytes taken_;
        std::unique_ptr<uint8_t[]> read_;
        const uint8_t* data_ = nullptr;
        size_t size_ = 0;
    };
    [[nodiscard]] int Open();

    HeldBytes data_;
    size_t pos_ = 0;         // BlockPos
    size_t blockStart_ = 0;  // file offset of the block in the buffer
    size_t blockEnd_ = 0;    // one past its last byte
    bool blockFull_ = false;
    bool ended_ = true;
    bool unixLines_ = false;
    bool readFailed_ = false;
    bool endPending_ = false;  // NextLines met the end after giving lines: its next call says so
    int LineNum_ = 0;
    std::array<char, kColumns + 1> fBuf_{};
    // One bit per byte of the block in the buffer, set where the byte is below 14 (every stop
    // byte is; the few others are passed over when met), and one bit just past its last byte.
    // Made once per block, so that finding a line's end is a bit search rather than a scan
    // whose exit is a branch mispredicted once a line. Two more words let a search read the
    // 64 bits from any position up to the end.
    static constexpr size_t kStopWords = kBlockBytes / 64 + 2;
    std::array<uint64_t, kStopWords> stops_{};
    // Of those, the first of each run: the CR of a CR LF, the LF of a Unix line, so the line
    // ends to expect. Plain lines are delivered by walking these bits, so that finding where
    // a line ends does not wait for the line before it: the walk is at word walkWord_, whose
    // bits not yet passed are walkBits_, and it stands at walkPos_ (SIZE_MAX when it must be
    // set again from pos_).
    std::array<uint64_t, kStopWords> runs_{};
    size_t runWords_ = 0;
    size_t walkPos_ = SIZE_MAX;
    size_t walkWord_ = 0;
    uint64_t walkBits_ = 0;
};

}  // namespace zemo
