// The contact sheet: frames cut from the built sheets, laid out in an SVG with labels and rendered.
#include "ContactSheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SvgRenderer.h"
#include "Template.h"
#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "resources/Image.h"
#include "resources/PropertyList.h"

namespace content {
namespace {

// Collects the pictures of one profile, cut from the built sheets or taken whole, and draws them
// with name and size on a single overview image. Each picture is turned into PNG bytes through a
// temporary file and kept in memory as a cell. The cells are then placed on a grid in an SVG text,
// with the PNG data embedded as Base64, and that text is rendered and saved under the profile's
// folder name. The content must have been built before, since the sheets and pictures are read
// from the resources folder.
std::string base64(const std::string& in) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string o;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts to unsigned char keep bytes from 0x80 up from becoming negative and setting higher
    // bits of v.
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    o += a[v >> 18];
    o += a[(v >> 12) & 63];
    o += a[(v >> 6) & 63];
    o += a[v & 63];
  }
  // One or two bytes are left over. A single byte 77 gives the indices 19 and 16, so "TQ" and two
  // padding signs; two bytes give three letters and one sign.
  if (i < in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (i + 1 < in.size() ? (unsigned char)in[i + 1] << 8 : 0);
    o += a[v >> 18];
    o += a[(v >> 12) & 63];
    o += i + 1 < in.size() ? a[(v >> 6) & 63] : '=';
    o += '=';
  }
  return o;
}

struct Cell {
  std::string name;
  int w = 0, h = 0;
  std::string png;  // PNG bytes
};

// Copies the rectangle row by row, saves it and reads the file back as bytes. The rectangle is not
// checked here, so the caller must make sure that it lies inside the source. The temporary name is
// shared by all cells, so calls must not overlap.
bool pngBytes(const engine::Image* src, int x, int y, int w, int h, const std::string& tmp, std::string* out) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int r = 0; r < h; ++r)
    std::memcpy(&px[size_t(r) * w * 4], &src->getPixels()[(size_t(y + r) * src->getWidth() + x) * 4], size_t(w) * 4);
  engine::Image* img = engine::Image::createWithPremultipliedRGBA(w, h, std::move(px));
  if (!img || !img->saveToPNG(tmp)) return false;
  std::ifstream in(tmp, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  std::remove(tmp.c_str());
  return true;
}

}  // namespace

// The profile must be a valid index into the manifest's profiles. Outputs that are neither sheets
// nor pictures add no cell, and the first one that cannot be read or cut ends the run with a
// message in error.
bool ContactSheet::write(const Manifest& m, size_t profile, const std::string& resourcesDir, const std::string& workDir,
                         const std::string& outDir, std::string* error) {
  std::string folder = resourcesDir + "/" + m.profiles()[profile].folder + "/";
  std::string tmp = workDir + "/contact-cell.png";
  std::vector<Cell> cells;
  for (auto& o : m.outputs()) {
    if (o.kind == OutputKind::Sheet) {
      auto* root = engine::PropertyList::dictionaryWithContentsOfFile(folder + o.name);
      engine::Image* tex = engine::Image::createWithFile(folder + o.texture);
      // An unreadable property list leaves frames null too, so the check below covers both cases.
      auto* frames = root ? dynamic_cast<engine::RefDictionary*>(root->objectForKey("frames")) : nullptr;
      if (!frames || !tex) {
        *error = folder + o.name + ": cannot be read; build the content first";
        return false;
      }
      for (auto& f : o.frames) {
        auto* fd = dynamic_cast<engine::RefDictionary*>(frames->objectForKey(f.name));
        const engine::RefString* r = fd ? fd->valueForKey("frame") : nullptr;
        int x, y, w, h;
        // The count of four comes first because the numbers are unset if the text does not match.
        // The range tests then keep the row copies inside the texture.
        if (!r || std::sscanf(r->getString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4 || x < 0 || y < 0 ||
            w <= 0 || h <= 0 || x + w > tex->getWidth() || y + h > tex->getHeight()) {
          *error = folder + o.name + ": bad frame " + f.name;
          return false;
        }
        Cell c{f.name, w, h, ""};
        if (!pngBytes(tex, x, y, w, h, tmp, &c.png)) {
          *error = "cannot cut " + f.name;
          return false;
        }
        cells.push_back(c);
      }
    } else if (o.kind == OutputKind::Picture) {
      engine::Image* img = engine::Image::createWithFile(folder + o.name);
      if (!img) {
        *error = folder + o.name + ": cannot be read; build the content first";
        return false;
      }
      Cell c{o.name, img->getWidth(), img->getHeight(), ""};
      if (!pngBytes(img, 0, 0, img->getWidth(), img->getHeight(), tmp, &c.png)) {
        *error = "cannot copy " + o.name;
        return false;
      }
      cells.push_back(c);
    }
    // Frees the images and lists of this output before the next is loaded. The cells own copies of
    // their bytes, so they stay valid.
    engine::AutoreleasePool::current().drain();
  }
  const int cw = 200, ch = 170, cols = 8, box = 150, boxH = 130;
  // Rounds up: 17 cells in 8 columns give (17 + 7) / 8 = 3 rows, and a height of 3 * 170 + 40 =
  // 550 with the title strip.
  int rows = int((cells.size() + cols - 1) / cols);
  int W = cols * cw, H = rows * ch + 40;
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" << W
      << "' height='" << H << "' viewBox='0 0 " << W << " " << H << "'>\n"
      << "<rect width='100%' height='100%' fill='#3b3f5c'/>\n"
      << "<text x='10' y='28' font-family='Liberation Sans' font-size='20' fill='#ffffff'>"
      << Template::escapeXml(m.profiles()[profile].folder) << " (" << cells.size() << " pictures, pixel size)</text>\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    // Cell 9 falls in column 1 and row 1, so its corner is at x 200 and y 40 + 170 = 210.
    int cx = int(i % cols) * cw, cy = 40 + int(i / cols) * ch;
    // Pictures are shrunk to fit but never enlarged. One of 300x100 gets the smaller of 150/300
    // and 130/100, which is 0.5, and is drawn at 150x50, centred in its box.
    double s = std::min({1.0, double(box) / c.w, double(boxH) / c.h});
    double w = c.w * s, h = c.h * s;
    svg << "<rect x='" << cx + 4 << "' y='" << cy + 2 << "' width='" << cw - 8 << "' height='" << boxH + 4
        << "' fill='#5a5f82' rx='6'/>\n"
        << "<image x='" << Template::formatNumber(cx + (cw - w) / 2) << "' y='"
        << Template::formatNumber(cy + 4 + (boxH - h) / 2) << "' width='" << Template::formatNumber(w) << "' height='"
        << Template::formatNumber(h) << "' xlink:href='data:image/png;base64," << base64(c.png) << "'/>\n"
        << "<text x='" << cx + cw / 2 << "' y='" << cy + boxH + 20
        << "' text-anchor='middle' font-family='Liberation Sans' font-size='11' fill='#ffffff'>"
        << Template::escapeXml(c.name) << " " << c.w << "x" << c.h << "</text>\n";
  }
  svg << "</svg>\n";
  // Fails without harm if the folder is already there. It makes the last level only, so the parent
  // must exist.
  mkdir(outDir.c_str(), 0755);
  Bitmap b;
  // The renderer is handed error itself, so its message is passed on and not replaced by the
  // general one below.
  if (!SvgRenderer::render(svg.str(), W, H, workDir, "contact sheet", &b, error)) return false;
  engine::Image* img = engine::Image::createWithPremultipliedRGBA(b.width, b.height, std::move(b.rgba));
  bool ok = img && img->saveToPNG(outDir + "/" + m.profiles()[profile].folder + ".png");
  engine::AutoreleasePool::current().drain();
  if (!ok) *error = "cannot write the contact sheet";
  return ok;
}

}  // namespace content
