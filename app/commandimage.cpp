/*
 * Writes a command image of the current scene to a file. It starts with a header record, then
 * writes every DSP frame the audio data builds, each cut down to its command and payload and
 * zero-padded to a fixed-size record. Flat filler bands open and close each EQ row.
 * WriteCommandImage sets the whole order, and the frame and filler helpers both write through
 * WriteImageRecord, which counts bytes and fails when no file is open. One ok flag stops all later
 * writes after the first failure, and only a run with no failure is committed.
 */
#include "app/commandimage.h"

#include "globaldefinelib/conversions.h"
#include "link/frame.h"
#include "link/sceneframes.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/sceneimage.h"
#include "platform/savefile.h"

#include <QSaveFile>

#include <array>
#include <cstring>
#include <functional>

namespace {

constexpr std::array<std::uint8_t, 6> IMAGE_HEADER = {0x70, 0xF4, 0x01, 0x32, 0x00, 0x32};
constexpr int FILLER_OPEN_FREQ = 20;
constexpr int FILLER_CLOSE_FREQ = 20000;

// Frame layout: start, length, class, command, payload, checksum. A record keeps command and
// payload.
constexpr int FRAME_COMMAND_OFFSET = 3;
constexpr int FRAME_TRAILER_BYTES = 1;

} // namespace

CCommandImageWriter::CCommandImageWriter(CAudioData &audioData)
    : m_audioData(audioData)
{
}

CCommandImageWriter::~CCommandImageWriter() = default;

bool CCommandImageWriter::WriteImageRecord(const std::uint8_t *bytes, int length)
{
    if (!m_imageFile || m_imageFile->write(reinterpret_cast<const char *>(bytes), length) != length)
        return false;
    m_imageBytes += length;
    return true;
}

bool CCommandImageWriter::WriteFrameRecord(const CSendData *frame)
{
    if (!frame)
        return false;
    // A 16-byte frame gives 16 - 3 - 1 = 12 record bytes, and the remaining 20 bytes of the record
    // stay zero. A frame whose command and payload would be empty or longer than 32 bytes fails
    // the whole image.
    const int length = frame->GetLength() - FRAME_COMMAND_OFFSET - FRAME_TRAILER_BYTES;
    if (length <= 0 || length > IMAGE_RECORD_BYTES)
        return false;
    std::array<std::uint8_t, IMAGE_RECORD_BYTES> record{};
    std::memcpy(record.data(), frame->GetData() + FRAME_COMMAND_OFFSET, std::size_t(length));
    return WriteImageRecord(record.data(), IMAGE_RECORD_BYTES);
}

bool CCommandImageWriter::WriteFiller(int code, int record, int freq)
{
    // A flat, enabled band in the layout of a band frame's command and payload.
    constexpr int GAIN = EqGainToDevice(EQ_GAIN_INDEX_0DB);
    constexpr int Q = EqQToDevice(EQ_Q_INDEX_UNITY);
    // Bytes past the twelve listed stay zero. The record argument fills the band slot: 0 for a
    // row's opening filler and bands + 1 for its closing one.
    const std::array<std::uint8_t, IMAGE_RECORD_BYTES> filler = {
        DSP_EQ,
        std::uint8_t(code),
        0x01,
        0x01,
        std::uint8_t(record),
        std::uint8_t(GAIN & 0xFF),
        std::uint8_t(GAIN >> 8),
        std::uint8_t(freq & 0xFF),
        std::uint8_t(freq >> 8),
        std::uint8_t(Q & 0xFF),
        std::uint8_t(Q >> 8),
        std::uint8_t(EQ_CODE_PEAK),
    };
    return WriteImageRecord(filler.data(), IMAGE_RECORD_BYTES);
}

bool CCommandImageWriter::WriteCommandImage(const QString &name)
{
    CAudioData &d = m_audioData;
    m_imageFile = std::make_unique<QSaveFile>(name + QStringLiteral(".bin"));
    m_imageOpen = OpenSaveFile(*m_imageFile) ? 1 : 0;

    bool ok = m_imageOpen != 0;
    // Every built frame is discarded after its record is written; it is never queued.
    const auto frame = [&](const std::unique_ptr<CSendData> &built) {
        ok = ok && WriteFrameRecord(built.get());
    };
    // For a 10-band row the records are filler slot 0 at FILLER_OPEN_FREQ, then bands 0..9 from
    // the builder, then filler slot 11 at FILLER_CLOSE_FREQ.
    const auto bandRow = [&](int code, int bands,
                             const std::function<std::unique_ptr<CSendData>(int)> &build) {
        ok = ok && WriteFiller(code, 0, FILLER_OPEN_FREQ);
        for (int b = 0; b < bands; ++b)
            frame(build(b));
        ok = ok && WriteFiller(code, bands + 1, FILLER_CLOSE_FREQ);
    };
    const auto outputTail = [&](int ch) {
        for (const std::unique_ptr<CSendData> &built : BuildOutputTailFrames(d, ch))
            frame(built);
    };
    const auto inputBands = [&](int ch) {
        // The builder takes d by reference and ch by value, so it stays usable after inputBands
        // returns.
        return [&d, ch](int b) { return d.BuildInputEqFrame(ch, b); };
    };
    const auto outputBands = [&](int ch) {
        return [&d, ch](int b) { return d.BuildOutputEqFrame(ch, b); };
    };

    std::array<std::uint8_t, IMAGE_RECORD_BYTES> header{};
    std::copy(IMAGE_HEADER.begin(), IMAGE_HEADER.end(), header.begin());
    // The header record is IMAGE_HEADER followed by zeros up to 32 bytes.
    ok = ok && WriteImageRecord(header.data(), IMAGE_RECORD_BYTES);

    for (const std::unique_ptr<CSendData> &built : BuildMasterAndMixFrames(d))
        frame(built);

    // The calls below set the record order of the image, so moving a call moves its records in the
    // file.
    bandRow(DEV_CH_MUSIC_L, 10, inputBands(IN_CH_MUSIC_L));
    bandRow(DEV_CH_MUSIC_R, 10, inputBands(IN_CH_MUSIC_R));
    for (int ch : {IN_CH_MUSIC_L, IN_CH_MUSIC_R})
        frame(d.BuildNoiseGateFrame(ch));
    for (int ch : {IN_CH_MUSIC_L, IN_CH_MUSIC_R})
        frame(d.BuildInputDrcFrame(ch));
    for (int ch : {IN_CH_MIC1, IN_CH_MIC2}) {
        bandRow(InputChannelCode(ch), 15, inputBands(ch));
        frame(d.BuildNoiseGateFrame(ch));
        frame(d.BuildInputDrcFrame(ch));
    }

    frame(d.BuildEchoHighPassFrame());
    for (int b = 0; b < 3; ++b)
        frame(d.BuildEchoEqFrame(b));
    frame(d.BuildEchoLowPassFrame());
    frame(d.BuildReverbHighPassFrame());
    for (int b = 0; b < 3; ++b)
        frame(d.BuildReverbEqFrame(b));
    frame(d.BuildReverbLowPassFrame());
    frame(d.BuildEffectParamsFrame());
    frame(d.BuildEchoVolumeFrame());
    frame(d.BuildReverbVolumeFrame());

    // The main outputs get 31 bands plus their tail frames and the sub gets 5. The OTG pair get 7
    // bands each, with both mix frames written after both rows.
    for (int ch : {OUT_CH_MAIN_L, OUT_CH_MAIN_R}) {
        bandRow(OutputChannelCode(ch), 31, outputBands(ch));
        outputTail(ch);
    }
    bandRow(OutputChannelCode(OUT_CH_SUB), 5, outputBands(OUT_CH_SUB));
    outputTail(OUT_CH_SUB);
    for (int ch : {OUT_CH_OTG_L, OUT_CH_OTG_R})
        bandRow(OutputChannelCode(ch), 7, outputBands(ch));
    for (int ch : {OUT_CH_OTG_L, OUT_CH_OTG_R})
        frame(d.BuildOutputMixFrame(ch));

    ok = ok && CommitSaveFile(*m_imageFile);
    m_imageFile.reset(); // an uncommitted file is discarded, the old one stays
    return ok;
}
