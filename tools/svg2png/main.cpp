// svg2png <source.svg> <target> [size]: renders an SVG at its own size (or size x size) into a
// PNG file, whatever the target's name ends with. Used at build time for the pages' images.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: svg2png <source.svg> <target.png> [size]\n");
    return 2;
  }
  // Rendering needs no display. Qt wants a runtime folder even so; without one it would warn
  // on every build step and make a folder of its own.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Ondrix::ExportRuntimeFolder();
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "svg2png: cannot read %s\n", argv[1]);
    return 1;
  }
  QSize size = renderer.defaultSize();
  if (argc == 4) {
    const int side = std::atoi(argv[3]);
    if (side <= 0 || side > 4096) {
      std::fprintf(stderr, "svg2png: bad size %s\n", argv[3]);
      return 2;
    }
    size = QSize(side, side);
  }
  if (size.isEmpty()) {
    std::fprintf(stderr, "svg2png: %s has no size\n", argv[1]);
    return 1;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "svg2png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
