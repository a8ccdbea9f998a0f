// Writes a sample store into a program folder's table folder, for trying the
// program out, screenshots, previews and timing:
//   make_sample_store FOLDER DOSSIERS [SEED]
// With a seed, the dossiers are the random stress store of the tests;
// without one, believable dossiers whose pictures are drawn into the
// program folder's Images/ (the folder above FOLDER), their construction
// conditions answered from its CNSTDEF.TXT.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include "cds/cds_file.h"
#include "dossier/testing/sample_dossiers.h"
#include "dossier/testing/store_generator.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// A site photograph stand-in: sky, ground, a structure in the technology's
// colour and the caption, 480 × 360 pixels.
bool DrawPicture(const tessaline::store::testing::SamplePicture& picture, const std::filesystem::path& file) {
  QImage image(480, 360, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tone = QColor::fromHsv((picture.technology * 47 + picture.slot * 11) % 360, 110, 170);
  QLinearGradient sky(0, 0, 0, 220);
  sky.setColorAt(0, QColor(150, 190, 230));
  sky.setColorAt(1, QColor(225, 235, 245));
  painter.fillRect(0, 0, 480, 220, sky);
  painter.fillRect(0, 220, 480, 140, QColor(120, 110, 95));
  painter.setBrush(tone);
  painter.setPen(tone.darker(150));
  painter.drawRect(60 + picture.slot * 12, 120, 250, 110);
  painter.drawEllipse(QPointF(370, 215 - picture.slot * 4), 55, 30);
  painter.fillRect(0, 318, 480, 42, QColor(0, 0, 0, 140));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(20);
  painter.setFont(font);
  painter.drawText(QRect(12, 318, 456, 42), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(picture.caption));
  painter.end();
  return image.save(QString::fromStdString(file.string()), "JPG", 85);
}

int WriteSample(const std::filesystem::path& folder, int dossiers) {
  const std::filesystem::path program = std::filesystem::absolute(folder).parent_path();
  const std::string definitions = ReadFile(program / "CNSTDEF.TXT");
  if (definitions.empty()) std::fprintf(stderr, "make_sample_store: no CNSTDEF.TXT beside %s\n", folder.c_str());
  const auto sample = tessaline::store::testing::GenerateSampleStore(dossiers, definitions);
  for (const auto& [name, packet] : sample.tables) tessaline::store::WriteCdsFile(folder / (name + ".cds"), packet);
  const std::filesystem::path images = program / "Images";
  std::filesystem::create_directories(images);
  for (const auto& picture : sample.pictures) {
    if (!DrawPicture(picture, images / picture.fileName)) {
      std::fprintf(stderr, "make_sample_store: cannot write %s\n", (images / picture.fileName).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_sample_store FOLDER DOSSIERS [SEED]\n");
    return 2;
  }
  const int dossiers = std::atoi(argv[2]);
  if (dossiers < 0) {
    std::fprintf(stderr, "make_sample_store: the number of dossiers must not be negative\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    std::filesystem::create_directories(argv[1]);
    if (argc == 4) {
      tessaline::store::testing::WriteStore(argv[1], dossiers, static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
      return 0;
    }
    return WriteSample(argv[1], dossiers);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_store: %s\n", error.what());
    return 1;
  }
}
