/*
 * Checks how the settings record is filled with defaults, loaded from its file and saved, and
 * which message each failure leaves. The fixture builds Settings over a text catalogue, fake
 * fonts, a directory and scale factors, and sets the character size before a test begins. Loading
 * gives 0 for a usable file or none at all and 4 when an unusable file makes it fall back to the
 * defaults; saving gives 0 or 4.
 */
#include "pricing/settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "fakes.h"

namespace zemo {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // The default window places are multiples of the character size, so it has to be known before
    // defaults are made: 7 x 8 gives the 56 expected below.
    void SetUp() override { settings.SetCharMetrics(8, 16); }

    std::string Msg1() const {
        std::string m(tc.texts.msg1.data(), kMsgLineChars);
        // For a line of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text
        // is erased and the result is empty.
        m.erase(m.find_last_not_of(' ') + 1);
        return m;
    }
    void WriteFile(const Bytes& bytes) {
        EXPECT_TRUE(dir.Write(Settings::kFileName, std::string(bytes.begin(), bytes.end())));
    }
    // A record as a file would hold it: every byte set, the stamp as given.
    static Bytes Record(uint32_t stamp, uint16_t size = kPrmSize) {
        Bytes b(kPrmBytes);
        // The pattern repeats only after 256 bytes, so a record copied from a wrong offset would
        // not compare equal.
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
        StoreU16(&b[prm::PrmSize], size);
        // This differs from the V7.02 that a save writes, so a load that insisted on the version
        // would fail.
        std::memcpy(&b[prm::PrmVersion], "XYZZY", 5);
        StoreU32(&b[prm::PrmStamp], stamp);
        return b;
    }
    bool IsDefault() const {
        return settings.record().MainWin(0) == 56 && settings.record().ColWidth(1) == 32;
    }

    test::TempDir dir;
    test::TextCatalogue tc;
    test::FakeFonts fonts;
    // Members are built in this order: parmDir needs dir, and settings needs the four before it,
    // so settings must stay last.
    std::string parmDir = dir.path();
    ScaleFactors scale{1.1f, 1.1f};
    Settings settings{tc.texts, fonts, parmDir, scale};
};

TEST_F(SettingsTest, WithoutAFileTheDefaultsAreScaled) {
    EXPECT_EQ(settings.LoadSettings(), 0);
    const Prm& p = settings.record();
    // 7 cx, cy, (130 cx - 1) Xfac, 38 cy Yfac.
    EXPECT_EQ(p.MainWin(0), 56);
    EXPECT_EQ(p.MainWin(1), 16);
    // (130 x 8 - 1) x 1.1 = 1142.9 and 38 x 16 x 1.1 = 668.8; fractions are cut off, not rounded.
    EXPECT_EQ(p.MainWin(2), 1142);
    EXPECT_EQ(p.MainWin(3), 668);
    // 0, (5 cy / 4 + 11) + 30 Yfac, 128 cx Xfac, 28 cy Yfac.
    EXPECT_EQ(p.PriceWin(0), 0);
    // 5 x 16 / 4 + 11 = 31, and 30 x 1.1 = 33 is added.
    EXPECT_EQ(p.PriceWin(1), 64);
    EXPECT_EQ(p.PriceWin(2), 1126);
    EXPECT_EQ(p.PriceWin(3), 492);
    EXPECT_EQ(p.SlotsPos(0), 16);
    EXPECT_EQ(p.SlotsPos(1), 80);
    EXPECT_EQ(p.BaysPos(0), 32);
    EXPECT_EQ(p.BaysPos(1), 112);
    const int16_t widths[5] = {9, 32, 12, 6, 15};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.ColWidth(i), widths[i]);

    const LogFont list = p.PriceListFont();
    EXPECT_EQ(list.Height, 16);  // 15 x 1.1, truncated
    EXPECT_EQ(list.Weight, 400);
    EXPECT_EQ(list.Quality, 2);
    EXPECT_EQ(list.PitchAndFamily, 0x20);
    EXPECT_EQ(list.Face(), "Arial");
    EXPECT_EQ(p.SlotBayFont().Height, 13);
    EXPECT_EQ(p.Font(prm::ExtraFont1).Height, 10);
    EXPECT_EQ(p.Font(prm::ExtraFont1).Weight, 700);
    EXPECT_EQ(p.Font(prm::ExtraFont2).Weight, 400);
    // The two fonts in use were created from the records.
    ASSERT_EQ(fonts.created.size(), 2u);
    EXPECT_EQ(fonts.created[0], list);
    EXPECT_EQ(fonts.live, 2);
    EXPECT_EQ(Msg1(), "");
}

TEST_F(SettingsTest, ARecordWithAZeroStampIsUsedWhateverItsVersion) {
    const Bytes file = Record(0xABCD0000);  // only the low half of the stamp counts
    WriteFile(file);
    EXPECT_EQ(settings.LoadSettings(), 0);
    // The whole record is compared, so the version and stamp must come through as the file had
    // them, too.
    EXPECT_EQ(Bytes(settings.record().bytes.begin(), settings.record().bytes.end()), file);
    EXPECT_EQ(fonts.created.back(), LogFont::Decode(&file[prm::SlotBayFont]));
}

TEST_F(SettingsTest, UnusableFilesFallBackToTheDefaults) {
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // A single byte cannot even hold the two-byte size at the start. Only the empty file leaves a
    // message; the other two fall back silently.
    const Case cases[] = {
        {"stamp", Record(1), ""},
        {"one byte", Bytes{7}, ""},
        {"empty", Bytes{}, "Settings file cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A message left by the case before would otherwise be taken for this one's.
        tc.texts.ClearMsg1();
        WriteFile(c.file);
        EXPECT_EQ(settings.LoadSettings(), 4);
        EXPECT_TRUE(IsDefault());
        EXPECT_EQ(Msg1(), c.message);
    }
    EXPECT_EQ(fonts.live, 2);  // replaced fonts were deleted
}

TEST_F(SettingsTest, ReadingStopsAtTheEndOfTheRecord) {
    // The record claims 60000 bytes and the file has 3000, but neither number may carry the read
    // past kPrmBytes.
    Bytes file = Record(0, 60000);
    file.resize(3000, 0xEE);
    WriteFile(file);
    EXPECT_EQ(settings.LoadSettings(), 0);
    EXPECT_EQ(Bytes(settings.record().bytes.begin(), settings.record().bytes.end()),
              Bytes(file.begin(), file.begin() + kPrmBytes));
}

TEST_F(SettingsTest, AShortRecordKeepsTheRestOfTheCurrentValues) {
    settings.SetDefaults();
    const Prm before = settings.record();
    // The size field and the file agree on 20 bytes, so this is a complete short record. MainWin
    // lies within them; PriceWin and the fonts must keep the values copied above.
    Bytes file = Record(0, 20);
    file.resize(20);
    StoreS16(&file[prm::MainWin], 99);
    WriteFile(file);
    EXPECT_EQ(settings.LoadSettings(), 0);
    EXPECT_EQ(settings.record().MainWin(0), 99);
    EXPECT_EQ(settings.record().PriceWin(0), before.PriceWin(0));
    EXPECT_EQ(settings.record().PriceListFont(), before.PriceListFont());
}

TEST_F(SettingsTest, SavedSettingsLoadAgain) {
    settings.SetDefaults();
    settings.record().SetColWidth(1, 40);
    settings.record().SetBaysPos(0, 321);
    // The place of the bays window is left unset, as for a window that is closed.
    WindowGeometry g;
    g.mainWin = {10, 20, 800, 600};
    g.priceWin = {0, 70, 780, 400};
    g.slotsPos = std::array<int16_t, 2>{5, 6};
    EXPECT_EQ(settings.SaveSettings(g), 0);
    EXPECT_EQ(Msg1(), "Settings saved");

    auto bytes = ReadWholeFile(dir.path() + Settings::kFileName);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), kPrmBytes);
    // The size, version and zero stamp written here are the record's own, and the zero stamp is
    // what lets it load again.
    EXPECT_EQ(LoadU16(bytes->data()), 262);
    EXPECT_EQ(std::string(bytes->begin() + 2, bytes->begin() + 7), "V7.02");
    EXPECT_EQ(LoadU32(bytes->data() + prm::PrmStamp), 0u);

    std::string dir2 = parmDir;
    // A second object has none of the values in memory, so what it holds after loading came from
    // the file.
    Settings again(tc.texts, fonts, dir2, scale);
    EXPECT_EQ(again.LoadSettings(), 0);
    EXPECT_EQ(again.record().bytes, settings.record().bytes);
    EXPECT_EQ(again.record().MainWin(2), 800);
    EXPECT_EQ(again.record().PriceWin(1), 70);
    EXPECT_EQ(again.record().SlotsPos(1), 6);
    EXPECT_EQ(again.record().BaysPos(0), 321);  // a closed window keeps its last place
    EXPECT_EQ(again.record().ColWidth(1), 40);
}

TEST_F(SettingsTest, ASaveThatCannotCreateTheFileSaysSo) {
    // The path is changed after Settings was built, which works because it uses this string and
    // not a copy. The directory is never created.
    parmDir = dir.path() + "missing/";
    EXPECT_EQ(settings.SaveSettings(), 4);
    EXPECT_EQ(Msg1(), "Settings file cannot be created");
}

// Writes nothing, as a full disk.
class FullDisk : public FileWriter {
  public:
    long Write(int, const uint8_t*, size_t) override {
        // Failure is reported as POSIX write does it, by -1 with the cause in errno.
        errno = ENOSPC;
        return -1;
    }
};

// Writes everything, but the close reports a delayed write error.
class FailingClose : public FileWriter {
  public:
    int Close(int fd) override {
        // The descriptor is really closed so that it does not leak, and errno is set afterwards
        // because the real close may change it.
        static_cast<void>(FileWriter::Close(fd));
        errno = EIO;
        return -1;
    }
};

TEST_F(SettingsTest, AFailedSaveKeepsTheOldFileAndSaysWhichStepFailed) {
    settings.SetDefaults();
    ASSERT_EQ(settings.SaveSettings(), 0);
    const auto old = ReadWholeFile(dir.path() + Settings::kFileName);
    ASSERT_TRUE(old);
    // Makes the new record differ from the saved one; otherwise a replaced file would look the
    // same as a kept one.
    settings.record().SetColWidth(1, 44);

    FullDisk fullDisk;
    FailingClose failingClose;
    struct Case {
        FileWriter* writer;
        const char* message;
    };
    for (const Case& c : {Case{&fullDisk, "Settings file not written"},
                          Case{&failingClose, "Settings file not closed"}}) {
        SCOPED_TRACE(c.message);
        settings.SetFileWriter(*c.writer);
        tc.texts.ClearMsg1();
        EXPECT_EQ(settings.SaveSettings(), 4);
        EXPECT_EQ(Msg1(), c.message);
        // The file is compared byte for byte after each failure, so neither a partly written nor a
        // fully written new record may have taken its place.
        EXPECT_EQ(ReadWholeFile(dir.path() + Settings::kFileName), old);
    }
}

}  // namespace
}  // namespace zemo
