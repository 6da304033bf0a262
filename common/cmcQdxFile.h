#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/cmcEeprom.h"
#include "common/dst_AdrRange.h"

// Result codes of clone image file operations.
enum {
    FileErr_None = 0,
    FileErr_FileOpen = 1,   // the file does not open
    FileErr_FileAccess = 2, // a write fails
    FileErr_Model = 3,      // another model code
    FileErr_Extra = 4,      // another sub-code
    FileErr_MapRev = 5,     // map revision refused
    FileErr_Format = 6,     // malformed header or data line
    FileErr_Coverage = 7,   // addresses of the map missing
    FileErr_Data = 8,       // data outside the image or the map; image fails its identity
    FileErr_Newer = 9,      // file holds newer data
};

// Clone image file: a memory image as hexadecimal text. Line 1 holds model
// code and sub-code ("%04X%04X"), then "#Comment=" and "#MapRev=" lines, then
// data lines "AAAANNDD.." of at most 16 bytes that never cross a 16-byte
// boundary. Written with CR LF; CR LF and LF both read.
class cmcQdxFile
{
public:
    // Answers non-zero to accept the file's map revision.
    using MapRevCheck = std::function<int(int mapRev)>;
    // Answers non-zero to accept the file's codes; on refusal it may write the
    // result code to report.
    using ModelCheck = std::function<int(int32_t modelCode, int32_t subCode, int* result)>;

    cmcQdxFile();

    // The image is not owned. Every address becomes required on reading.
    void SetImage(cmcEeprom* image);
    void SetImageRange(cmcEeprom* image, int32_t first, int32_t last);
    void SetModelCode(int32_t code) { modelCode_ = code; }
    void SetSubCode(int32_t code) { subCode_ = code; }
    void SetComment(const std::string& comment) { comment_ = comment; }
    void SetMapRev(int32_t mapRev) { mapRev_ = mapRev; }
    // After Load: the file's "#MapRev=" value, else what was set.
    int32_t GetMapRev() const { return mapRev_; }
    void SetMapRevCheck(MapRevCheck check) { mapRevCheck_ = std::move(check); }
    void SetModelCheck(ModelCheck check) { modelCheck_ = std::move(check); }

    // Writes the map's ranges beside the target and replaces the target only
    // when everything was written; a failed save leaves the old file as it was.
    // Only where the folder takes no new file is an existing file written in place.
    // 0, FileErr_FileOpen or FileErr_FileAccess; the message is shown.
    int Save(const std::string& fileName, const dst_AdrRange* map);
    // Reads the file into the image; a failure leaves the image unchanged.
    // With a map, the file must cover exactly its addresses. The message is shown.
    int Load(const std::string& fileName, const dst_AdrRange* map);
    // Whether the addresses loaded are exactly the map's: 0, FileErr_Coverage
    // (missing, or no map) or FileErr_Data (more).
    int CheckCoverage(const dst_AdrRange* map);
    // Warning box with the overlay's headline and text for codes 1..9.
    static void ShowError(int code);

private:
    static constexpr int kLineMax = 767;

    int Write(const std::string& fileName, const dst_AdrRange* map);
    int WriteInPlace(const std::string& fileName, const dst_AdrRange* map);
    int WriteLines(std::FILE* f, const dst_AdrRange* map);
    int Read(std::FILE* f, const dst_AdrRange* map);
    int ParseLine(const std::string& line);
    void InitBitmaps();
    void SetRequired(const dst_AdrRange* map);
    void SetBits(std::vector<uint8_t>& bitmap, int32_t first, int32_t last);
    void ClearLoaded();

    int version_ = 1;
    cmcEeprom* image_ = nullptr;
    int32_t modelCode_ = 0;
    int32_t subCode_ = 0;
    std::string comment_;
    int bytesPerLine_ = 16;
    int32_t mapRev_ = -1;
    int32_t first_ = 0;
    int32_t last_ = -1;
    MapRevCheck mapRevCheck_;
    ModelCheck modelCheck_;
    std::vector<uint8_t> required_;
    std::vector<uint8_t> loaded_;
};
