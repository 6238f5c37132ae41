/*
 * Lists the CUPS queues, reads the paper of a queue and submits a rendered PDF to it.
 * CupsPrintDevice passes the drawing on to its renderer; EndDoc lets the renderer finish the file,
 * and Submit then reads it back and sends it as one document. Destination and Options hold the
 * libcups objects for the length of one call. Queue names are UTF-8 towards libcups: CupsQueues
 * returns them in the window character set and Submit converts back, but CupsQueuePaper passes its
 * name on unconverted, so its caller has to supply UTF-8.
 */
#include "platform/cups/cups_queue.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <cmath>
#include <filesystem>

#include "common/atomicfile.h"
#include "common/charset.h"

namespace zemo {

namespace {

// An inch is 72 points or 2540 hundredths of a millimetre, the unit of cups_size_t: an A4 width of
// 21000 becomes about 595.28 points.
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
constexpr size_t kWriteChunk = 64 * 1024;

// A destination of the default server, found by "name" or "name/instance", freed with it.
class Destination {
  public:
    explicit Destination(const std::string& queue) {
        // "Office/draft" gives the name "Office" and the instance "draft". Without a slash, substr
        // takes the whole string and the instance is passed as null.
        const size_t slash = queue.find('/');
        const std::string name = queue.substr(0, slash);
        const std::string instance = slash == std::string::npos ? "" : queue.substr(slash + 1);
        dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(),
                                 instance.empty() ? nullptr : instance.c_str());
        if (dest_)
            info_ = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest_);
    }
    ~Destination() {
        // cupsFreeDestInfo accepts null, so a queue that was not found needs no test here.
        cupsFreeDestInfo(info_);
        if (dest_)
            cupsFreeDests(1, dest_);
    }
    // A copy would free the same libcups objects a second time.
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    bool ok() const { return dest_ && info_; }
    cups_dest_t* dest() const { return dest_; }
    cups_dinfo_t* info() const { return info_; }

  private:
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

// A job's options, freed with them.
class Options {
  public:
    ~Options() { cupsFreeOptions(count_, options_); }
    void Add(const char* name, const std::string& value) {
        // cupsAddOption may move the array and returns the new count, so both members have to be
        // updated together.
        count_ = cupsAddOption(name, value.c_str(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

  private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

int HundredthsMm(double points) {
    return static_cast<int>(std::lround(points / kPointsPerHundredthMm));
}

PaperSize PaperOfMedia(const cups_size_t& size) {
    // PaperOfSize takes whole millimetres: Letter, 21590 by 27940, is looked up as 216 by 279. The
    // assignments below then put back the unrounded size, 612 points wide, and the queue's own
    // margins.
    PaperSize paper = PaperOfSize(static_cast<int>(std::lround(size.width / 100.0)),
                                  static_cast<int>(std::lround(size.length / 100.0)));
    paper.widthPt = size.width * kPointsPerHundredthMm;
    paper.heightPt = size.length * kPointsPerHundredthMm;
    paper.leftPt = size.left * kPointsPerHundredthMm;
    paper.topPt = size.top * kPointsPerHundredthMm;
    paper.rightPt = size.right * kPointsPerHundredthMm;
    paper.bottomPt = size.bottom * kPointsPerHundredthMm;
    return paper;
}

}  // namespace

std::vector<PrinterEntry> CupsQueues() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<PrinterEntry> list;
    for (int i = 0; i < count; ++i) {
        std::string name = dests[i].name;
        // The same "name/instance" form that Destination takes apart again.
        if (dests[i].instance)
            name += std::string("/") + dests[i].instance;
        // A queue whose name the window character set cannot hold cannot be chosen by name.
        const std::optional<std::string> text = Utf8ToCp1252(name);
        if (text)
            list.push_back({*text, std::string(kCupsDriver) + "," + *text + ":"});
    }
    cupsFreeDests(count, dests);
    return list;
}

std::string CupsMediaName(const PaperSize& paper) {
    const pwg_media_t* pwg =
        pwgMediaForSize(HundredthsMm(paper.widthPt), HundredthsMm(paper.heightPt));
    return pwg && pwg->pwg ? pwg->pwg : "";
}

std::optional<PaperSize> CupsQueuePaper(const std::string& name, const PaperSize* wanted) {
    const Destination d(name);
    if (!d.ok())
        return std::nullopt;
    // The queue's media by name, with its margins. (The queue's default is read as the
    // attribute itself: libcups' own default media answers by the locale's paper instead.)
    const auto media = [&](const std::string& named) -> std::optional<PaperSize> {
        cups_size_t size{};
        // An empty name stands for a missing default or a paper without a PWG name, and is
        // answered without asking the queue.
        if (named.empty() ||
            !cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, d.dest(), d.info(), named.c_str(),
                                    CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return std::nullopt;
        return PaperOfMedia(size);
    };
    // The attribute belongs to d.info() and is not freed here; its string is good as long as d
    // lives.
    ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, d.dest(), d.info(), CUPS_MEDIA);
    const char* named = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    const std::optional<PaperSize> standard = media(named ? named : "");
    // Once the queue is known some paper is always returned: here its default, or the system's
    // paper when the default cannot be read.
    if (!wanted)
        return standard ? *standard : SystemPaper();
    if (std::optional<PaperSize> p = media(CupsMediaName(*wanted)))
        return p;
    // Paper the queue does not list: the edges of its default paper, as a guess that keeps
    // the text off them.
    PaperSize paper = *wanted;
    // Only the edges are taken over; the size stays the wanted one. Without a readable default,
    // the edges that came with `wanted` remain.
    if (standard) {
        paper.leftPt = standard->leftPt;
        paper.topPt = standard->topPt;
        paper.rightPt = standard->rightPt;
        paper.bottomPt = standard->bottomPt;
    }
    return paper;
}

// `path` must be the file the renderer was set up to write; nothing here tells the renderer about
// it.
CupsPrintDevice::CupsPrintDevice(std::string queue, std::unique_ptr<PrintDevice> renderer,
                                 std::string path, std::string media)
    : ForwardingPrintDevice(std::move(renderer)),
      queue_(std::move(queue)),
      path_(std::move(path)),
      media_(std::move(media)) {}

CupsPrintDevice::~CupsPrintDevice() {
    // Covers a device dropped without EndDoc or AbortDoc. After either of them the file is
    // normally gone already, and the error code keeps remove from throwing.
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

int CupsPrintDevice::StartDoc(std::string_view docName) {
    title_ = Cp1252ToUtf8(docName);
    return ForwardingPrintDevice::StartDoc(docName);
}

int CupsPrintDevice::EndDoc() {
    // The renderer has to finish first, because Submit reads the file from disk. If it fails, no
    // job is created and its negative result is passed on.
    const int rendered = ForwardingPrintDevice::EndDoc();
    if (rendered < 0)
        return rendered;
    const int submitted = Submit();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    return submitted;
}

void CupsPrintDevice::AbortDoc() {
    ForwardingPrintDevice::AbortDoc();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

int CupsPrintDevice::Submit() {
    const std::optional<Bytes> pdf = ReadWholeFile(path_);
    const Destination d(Cp1252ToUtf8(queue_));
    // Checked before a job exists, so a missing file or queue leaves nothing behind on the server.
    if (!pdf || !d.ok())
        return kSpErrorGeneral;
    Options options;
    if (!media_.empty())
        options.Add(CUPS_MEDIA, media_);
    int job = 0;
    // IPP_STATUS_OK_CONFLICTING is the highest status still taken as success, so a job whose
    // options were substituted or conflict goes through. A job number of 0 or less counts as
    // failure.
    if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, d.dest(), d.info(), &job, title_.c_str(),
                          options.count(), options.options()) > IPP_STATUS_OK_CONFLICTING ||
        job <= 0)
        return kSpErrorGeneral;
    // The final 1 marks this as the job's last document; HTTP_STATUS_CONTINUE means the server is
    // ready for the data.
    bool sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, d.dest(), d.info(), job, title_.c_str(),
                                      CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    // 150000 bytes go out as 65536, 65536 and 18928. The first failed write clears `sent` and ends
    // the loop.
    for (size_t at = 0; sent && at < pdf->size(); at += kWriteChunk)
        sent =
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf->data() + at),
                                 std::min(kWriteChunk, pdf->size() - at)) == HTTP_STATUS_CONTINUE;
    // Called after a failed write too, so that both kinds of failure meet in the test below, which
    // cancels the job already created.
    const ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, d.dest(), d.info());
    if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, d.dest(), job);
        return kSpErrorGeneral;
    }
    // Set only once the document was accepted; after a failure jobId() keeps its earlier value.
    jobId_ = job;
    return 1;
}

}  // namespace zemo
