#include "pricing/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/atomicfile.h"
#include "common/filewriter.h"

namespace zemo {

namespace {

// Reads up to `n` bytes; -1 on a read error.
ssize_t ReadFully(int fd, uint8_t* into, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, into + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Passes the file calls of a save on and notes which of them failed, so that a failed close
// (which flushes the data) is told apart from a short write.
class SaveSteps : public FileWriter {
  public:
    explicit SaveSteps(FileWriter& to) : to_(to) {}
    long Write(int fd, const uint8_t* data, size_t size) override {
        const long n = to_.Write(fd, data, size);
        if (n == 0 || (n < 0 && errno != EINTR))
            writeFailed = true;
        return n;
    }
    int Sync(int fd) override { return Noted(to_.Sync(fd)); }
    int Close(int fd) override { return Noted(to_.Close(fd)); }

    bool writeFailed = false;
    bool closeFailed = false;

  private:
    int Noted(int result) {
        if (result != 0)
            closeFailed = true;
        return result;
    }
    FileWriter& to_;
};

LogFont DefaultFont(int16_t height, int16_t weight) {
    LogFont f;
    f.Height = height;
    f.Weight = weight;
    f.Quality = 2;            // proof quality
    f.PitchAndFamily = 0x20;  // Swiss family, default pitch
    f.SetFace("Arial");
    return f;
}

}  // namespace

Settings::~Settings() {
    if (hLineFont_)
        fonts_.DeleteFont(hLineFont_);
    if (hBayFont_)
        fonts_.DeleteFont(hBayFont_);
}

int16_t Settings::Scaled(double v, float factor) const {
    double r = std::trunc(v * static_cast<double>(factor));
    if (!(r >= -32768.0))
        r = -32768.0;  // also NaN
    if (r > 32767.0)
        r = 32767.0;
    return static_cast<int16_t>(r);
}

void Settings::CreateFonts() {
    if (hLineFont_)
        fonts_.DeleteFont(hLineFont_);
    if (hBayFont_)
        fonts_.DeleteFont(hBayFont_);
    hLineFont_ = fonts_.CreateFontIndirect(Prm_.PriceListFont());
    hBayFont_ = fonts_.CreateFontIndirect(Prm_.SlotBayFont());
}

void Settings::SetDefaults() {
    const double cx = cx_;
    const double cy = cy_;
    Prm_.SetFont(prm::PriceListFont, DefaultFont(Scaled(15, scale_.Yfac), 400));
    Prm_.SetFont(prm::SlotBayFont, DefaultFont(Scaled(12, scale_.Yfac), 400));
    Prm_.SetFont(prm::ExtraFont1, DefaultFont(10, 700));
    Prm_.SetFont(prm::ExtraFont2, DefaultFont(10, 400));

    Prm_.SetMainWin(0, Scaled(7 * cx, 1.0f));
    Prm_.SetMainWin(1, Scaled(cy, 1.0f));
    Prm_.SetMainWin(2, Scaled(130 * cx - 1, scale_.Xfac));
    Prm_.SetMainWin(3, Scaled(38 * cy, scale_.Yfac));

    // (5 cy / 4 + 11) + 30 Yfac, the division an integer one.
    const int head = 5 * cy_ / 4 + 11;
    Prm_.SetPriceWin(0, 0);
    Prm_.SetPriceWin(1, Scaled(head + 30.0 * static_cast<double>(scale_.Yfac), 1.0f));
    Prm_.SetPriceWin(2, Scaled(128 * cx, scale_.Xfac));
    Prm_.SetPriceWin(3, Scaled(28 * cy, scale_.Yfac));

    Prm_.SetSlotsPos(0, Scaled(2 * cx, 1.0f));
    Prm_.SetSlotsPos(1, Scaled(5 * cy, 1.0f));
    Prm_.SetBaysPos(0, Scaled(4 * cx, 1.0f));
    Prm_.SetBaysPos(1, Scaled(7 * cy, 1.0f));

    constexpr int16_t kColWidths[5] = {9, 32, 12, 6, 15};
    for (int i = 0; i < 5; ++i) Prm_.SetColWidth(i, kColWidths[i]);
    CreateFonts();
}

int Settings::Unusable(bool nothingRead) {
    if (nothingRead)
        texts_.ZEMOGetMessage(41);
    SetDefaults();
    return 4;
}

int Settings::LoadSettings() {
    int fd = ::open(Path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetDefaults();
        return 0;
    }
    // A record never needs more than its 262 bytes, whatever its size field says.
    uint8_t content[kPrmBytes];
    struct stat st {};
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = ReadFully(fd, content, sizeof content);
    ::close(fd);
    if (got < 0)
        return Unusable(true);
    return LoadRecord(ByteSpan(content, static_cast<size_t>(got)));
}

int Settings::LoadRecord(ByteSpan content) {
    if (content.empty())
        return Unusable(true);
    Prm_.bytes[0] = content[0];
    if (content.size() == 1)
        return Unusable(false);
    Prm_.bytes[1] = content[1];
    // The rest of the record as far as PrmSize says; fewer bytes are accepted and leave the rest
    // of the record as it was.
    const size_t want = std::clamp<size_t>(Prm_.PrmSize(), 2, kPrmBytes) - 2;
    const size_t n = std::min(want, content.size() - 2);
    std::memcpy(Prm_.bytes.data() + 2, content.data() + 2, n);
    if ((Prm_.PrmStamp() & 0xFFFF) != 0)
        return Unusable(false);
    CreateFonts();
    return 0;
}

int Settings::SaveSettings(const WindowGeometry& g) {
    for (int i = 0; i < 4; ++i) {
        Prm_.SetMainWin(i, g.mainWin[static_cast<size_t>(i)]);
        Prm_.SetPriceWin(i, g.priceWin[static_cast<size_t>(i)]);
    }
    if (g.baysPos)
        for (int i = 0; i < 2; ++i) Prm_.SetBaysPos(i, (*g.baysPos)[static_cast<size_t>(i)]);
    if (g.slotsPos)
        for (int i = 0; i < 2; ++i) Prm_.SetSlotsPos(i, (*g.slotsPos)[static_cast<size_t>(i)]);
    return SaveSettings();
}

int Settings::SaveSettings() {
    StoreU16(&Prm_.bytes[prm::PrmSize], kPrmSize);
    std::memcpy(&Prm_.bytes[prm::PrmVersion], kPrmVersion, 5);
    StoreU32(&Prm_.bytes[prm::PrmStamp], 0);
    // The old file stays whole until the new one is complete; the message tells how far the
    // save got.
    SaveSteps steps(*writer_);
    switch (SaveFileVia(steps, Path(), Prm_.bytes)) {
        case SaveStatus::Saved:
            break;
        case SaveStatus::NotCreated:
        case SaveStatus::NotReplaced:
            texts_.ZEMOGetMessage(37);
            return 4;
        case SaveStatus::NotWritten:
            texts_.ZEMOGetMessage(steps.closeFailed && !steps.writeFailed ? 39 : 38);
            return 4;
    }
    texts_.ZEMOGetMessage(40);
    return 0;
}

}  // namespace zemo
