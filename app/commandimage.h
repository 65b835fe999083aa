#pragma once

// The command image: the DSP parameter frames of the whole scene, built from the model by the
// link's frame builders, each reduced to its command byte and payload in a 32-byte record,
// behind a 32-byte header record. No command of the window offers it; it serves production
// tools that flash a scene.

#include <QString>

#include <cstdint>
#include <memory>

class CAudioData;
class CSendData;
class QSaveFile;

/// Bytes of one record of the command image, and the records of a whole image.
constexpr int IMAGE_RECORD_BYTES = 32;
constexpr int IMAGE_RECORD_COUNT = 203;

class CCommandImageWriter
{
public:
    explicit CCommandImageWriter(CAudioData &audioData);
    ~CCommandImageWriter();
    CCommandImageWriter(const CCommandImageWriter &) = delete;
    CCommandImageWriter &operator=(const CCommandImageWriter &) = delete;

    /// Creates or replaces "<name>.bin" (in the working folder when name has no folder) with
    /// the 203 records. The file is written aside and renamed into place at the end, so on
    /// false (not created, a record not written, not renamed, anything but a regular file in
    /// its place) an existing file is unchanged.
    bool WriteCommandImage(const QString &name);
    /// Writes length bytes to the image file being written and counts them.
    bool WriteImageRecord(const std::uint8_t *bytes, int length);

    int m_imageOpen = 0;  // the open's result
    int m_imageBytes = 0; // bytes written through m_imageFile

private:
    bool WriteFrameRecord(const CSendData *frame);
    bool WriteFiller(int code, int record, int freq);

    CAudioData &m_audioData;
    std::unique_ptr<QSaveFile> m_imageFile; // the image while it is being written
};
