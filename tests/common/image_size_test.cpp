/*
 * Checks that image sizes are read from GIF and JPEG headers in files written to a fresh temporary
 * folder, and that zero comes back for other names and broken files. The Jpeg helper builds a
 * minimal baseline or progressive file, and the fixture's Write puts bytes on disk and returns the
 * path. The tests cover hand-made headers, fixture pictures, fill bytes before a marker, and
 * headers that end early. Accepted names end in .jpg or .gif in any letter case, since UPPER.JPG
 * and UPPER.GIF are read.
 */
#include "common/image_size.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace tessaline {
namespace {

namespace fs = std::filesystem;

class ImageSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the test run's random seed, and the folder is made before each test
    // and removed after it.
    dir_ = fs::temp_directory_path() /
           ("tessaline_image_size_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream is closed at the end of the statement, so the whole file is on disk
  // before the returned path is read.
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

// A GIF header of 640 × 480.
const std::string kGif640x480 = std::string("GIF89a") + "\x80\x02\xE0\x01" + std::string(20, '\0');

// SOI, an APP1 segment standing for EXIF data, then a frame header of the
// given type for 1024 × 768 (height first, big-endian).
std::string Jpeg(char frameMarker) {
  std::string bytes = "\xFF\xD8";
  bytes += "\xFF\xE1";
  // The two-argument constructors keep the embedded zero bytes, which a plain literal would cut
  // off. The length 8 covers its own two bytes plus the six of "Exif\0\0".
  bytes += std::string("\x00\x08", 2) + std::string("Exif\0\0", 6);
  // Frame header as laid out by the JPEG standard: length 0x11 = 17, precision 8, height 0x0300 =
  // 768, width 0x0400 = 1024, then 3 components.
  bytes += std::string("\xFF") + frameMarker + std::string("\x00\x11\x08\x03\x00\x04\x00\x03", 8);
  // Three components of three bytes each fill the 17-byte segment: 2 + 1 + 2 + 2 + 1 + 9.
  bytes += std::string(9, '\x01');
  return bytes;
}

TEST_F(ImageSizeTest, ReadsGifAndJpegHeaders) {
  EXPECT_EQ(ImageWidth(Write("a.gif", kGif640x480)), 640);
  EXPECT_EQ(ImageHeight(Write("a.gif", kGif640x480)), 480);
  // Marker 0xC0 is a baseline frame header and 0xC2 a progressive one, and both give the same
  // size.
  EXPECT_EQ(JpegSize(Write("base.jpg", Jpeg('\xC0'))), (ImageSize{1024, 768}));
  EXPECT_EQ(JpegSize(Write("prog.jpg", Jpeg('\xC2'))), (ImageSize{1024, 768}));
  EXPECT_EQ(ImageWidth(Write("UPPER.JPG", Jpeg('\xC0'))), 1024);
  EXPECT_EQ(ImageHeight(Write("UPPER.GIF", kGif640x480)), 480);
}

TEST_F(ImageSizeTest, ReadsARealPhotograph) {
  // ASSERT stops the test when the fixture is absent, so no zero sizes are reported for a file
  // that is simply not there.
  const fs::path photo = fs::path(TESSALINE_SHARED_DIR) / "fixtures/lha/inputs/photo.jpg";
  ASSERT_TRUE(fs::exists(photo));
  EXPECT_EQ(ImageWidth(photo), 320);
  EXPECT_EQ(ImageHeight(photo), 240);
}

// Small pictures written by ImageMagick: a progressive and a baseline JPEG,
// the baseline one again behind a 700-byte EXIF segment, and the two GIF
// versions.
TEST_F(ImageSizeTest, ReadsPicturesMadeByOtherTools) {
  const fs::path pictures = fs::path(TESSALINE_SOURCE_DIR) / "tests/common/pictures";
  const struct {
    const char* file;
    ImageSize size;
  } kPictures[] = {
      {"progressive.jpg", {41, 23}}, {"baseline.jpg", {64, 48}}, {"exif.jpg", {64, 48}},
      {"gif87a.gif", {30, 20}},      {"gif89a.gif", {33, 21}},
  };
  for (const auto& picture : kPictures) {
    // Each failure names the picture it came from.
    SCOPED_TRACE(picture.file);
    ASSERT_TRUE(fs::exists(pictures / picture.file));
    EXPECT_EQ(ImageWidth(pictures / picture.file), picture.size.width);
    EXPECT_EQ(ImageHeight(pictures / picture.file), picture.size.height);
  }
}

TEST_F(ImageSizeTest, SkipsFillBytesBeforeAMarker) {
  std::string bytes = Jpeg('\xC0');
  // Inserted at offset 2, just after the SOI marker, so the reader must step over the 0xFF fill
  // bytes to find APP1.
  bytes.insert(2, "\xFF\xFF");  // fill bytes before the APP1 marker
  EXPECT_EQ(JpegSize(Write("fill.jpg", bytes)), (ImageSize{1024, 768}));
}

// A .jpeg or .png name with valid JPEG bytes still gives zero, so the format is chosen by the file
// name and not by the content.
TEST_F(ImageSizeTest, GivesZeroForOtherNamesAndBrokenFiles) {
  // Cutting this at 14 bytes keeps SOI (2), the APP1 segment (2 + 8) and the frame marker (2), and
  // drops the frame header itself.
  const std::string jpeg = Jpeg('\xC0');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"same.jpeg", jpeg},
      {"pic.png", jpeg},
      {"pic.bmp", kGif640x480},
      {"empty.jpg", ""},
      {"empty.gif", ""},
      {"notgif.gif", "GIT89a\x80\x02\xE0\x01"},
      {"short.jpg", jpeg.substr(0, 14)},
      {"nosoi.jpg", "\xFF\xE1\x00\x04\x00\x00\xFF\xC0"},
      {"badlen.jpg", std::string("\xFF\xD8\xFF\xE1\x00\x01", 6) + jpeg},
      {"stuffed.jpg", std::string("\xFF\xD8\xFF\x00", 4) + jpeg},
  };
  for (const auto& c : cases) {
    const fs::path path = Write(c.name, c.bytes);
    EXPECT_EQ(ImageWidth(path), 0) << c.name;
    EXPECT_EQ(ImageHeight(path), 0) << c.name;
  }
  // A file that does not exist also gives zero.
  EXPECT_EQ(ImageWidth(dir_ / "missing.jpg"), 0);
}

TEST_F(ImageSizeTest, KeepsWhatWasReachedWhenTheHeaderEndsEarly) {
  // The width bytes 0x80 0x02 are complete, giving 640, but the height has one of its two bytes,
  // so only the height stays 0.
  EXPECT_EQ(GifSize(Write("half.gif", "GIF89a\x80\x02\xE0")), (ImageSize{640, 0}));
}

}  // namespace
}  // namespace tessaline
