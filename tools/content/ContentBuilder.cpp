// The content build of one output.
#include "ContentBuilder.h"

#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "ContentChecker.h"
#include "FontSubsetter.h"
#include "SheetPacker.h"
#include "Template.h"
#include "WholeFile.h"
#include "base/AutoreleasePool.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/PropertyList.h"
#include "resources/PvrCcz.h"

namespace content {
namespace {

// The length test comes first so the subtraction cannot wrap when the name is shorter than the
// tail.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Creates the folders outermost first: "a/b/c.png" makes "a", then "a/b". The last component is
// left alone because only text before a slash is used. The mkdir results are ignored, since an
// existing folder is the usual case and a real failure shows when the file is written.
void makeParents(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

std::string baseName(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

// Divides colour by alpha, rounding to nearest: a stored 64 at alpha 128 gives (64 * 255 + 64) /
// 128 = 128. A colour above its alpha would exceed a byte, so it is clamped to 255. Alpha 0 gives
// black and avoids dividing by zero.
std::vector<uint8_t> unpremultiply(const std::vector<uint8_t>& p) {
  std::vector<uint8_t> o(p.size());
  for (size_t i = 0; i + 3 < p.size(); i += 4) {
    unsigned a = p[i + 3];
    for (int c = 0; c < 3; ++c) o[i + c] = a ? uint8_t(std::min(255u, (p[i + c] * 255u + a / 2) / a)) : 0;
    o[i + 3] = uint8_t(a);
  }
  return o;
}

engine::RefString* str(const std::string& s) {
  return engine::RefString::create(s);
}

}  // namespace

// Shared kinds ignore the profile. For the others it must be a valid index, as it is not checked
// here.
std::string ContentBuilder::outputPath(const Output& output, size_t profile) const {
  if (isSharedOutput(output.kind)) return o_.resourcesDir + "/" + output.name;
  return o_.resourcesDir + "/" + m_.profiles()[profile].folder + "/" + output.name;
}

bool ContentBuilder::renderPicture(const Picture& p, size_t profile, Bitmap* out, std::vector<std::string>* deps,
                                   std::string* error) {
  std::string path = m_.baseDir() + "/" + p.templ;
  // Recorded before the read, so a template that cannot be read is still listed.
  deps->push_back(path);
  std::string text;
  if (!readWholeFile(path, &text)) {
    *error = path + ": cannot read the template (for " + p.name + ")";
    return false;
  }
  auto size = m_.pixelSize(p, profile);
  // The variables are layered: palette colours, then the picture's own values, then the sizes
  // below. A later layer replaces an equal name.
  Template::Vars vars = m_.palette();
  // Values may name palette colours ("B=@coral@").
  for (auto& kv : p.vars) {
    // Each value is filled from the palette alone, so an option cannot refer to another option or
    // to the sizes.
    std::string v, why;
    if (!Template::fill(kv.second, m_.palette(), false, &v, &why)) {
      *error = m_.baseDir() + "/manifest.txt:" + std::to_string(p.line) + ": " + why + " (for " + p.name + ")";
      return false;
    }
    vars[kv.first] = v;
  }
  // Set last, so these names win over options spelled the same. W and H are the manifest's size,
  // PW and PH the pixels for this profile: 100x50 at factor 2 gives W=100 and PW=200.
  vars["W"] = Template::formatNumber(p.width);
  vars["H"] = Template::formatNumber(p.height);
  vars["PW"] = std::to_string(size.first);
  vars["PH"] = std::to_string(size.second);
  vars["PROFILE"] = std::to_string(profile);
  std::string svg, why;
  if (!Template::fill(text, vars, true, &svg, &why)) {
    *error = path + ": " + why + " (for " + p.name + ")";
    return false;
  }
  if (!SvgRenderer::render(svg, size.first, size.second, o_.workDir, path + " (for " + p.name + ")", out, error))
    return false;
  // Draining per picture keeps temporaries from piling up over a large sheet. Callers must not
  // hold autoreleased objects across this call; buildSheet creates its dictionaries only after its
  // last frame is rendered.
  engine::AutoreleasePool::current().drain();
  return true;
}

// The suffix of the path selects the format. The texture settings matter only for ".pvr.ccz"; the
// other formats ignore them.
bool ContentBuilder::writePicture(const Bitmap& b, const std::string& path, const TextureKeyConfig& texture,
                                  std::string* error) {
  makeParents(path);
  if (endsWith(path, ".jpg")) return writeJpeg(b, path, 90, error);
  if (endsWith(path, ".pvr.ccz")) {
    // The bitmap holds premultiplied colour, while the encoder is handed straight alpha. An empty
    // result counts as a failure, like a failed write.
    auto bytes =
        engine::PvrCcz::encode(b.width, b.height, unpremultiply(b.rgba), texture.enciphered ? texture.key : nullptr);
    if (bytes.empty() || !engine::FileUtils::shared().writeFileAtomically(path, bytes.data(), bytes.size())) {
      *error = path + ": cannot write the texture";
      return false;
    }
    return true;
  }
  if (endsWith(path, ".png")) {
    engine::Image* image = engine::Image::createWithPremultipliedRGBA(b.width, b.height, b.rgba);
    // The outcome is taken before the drain, which may free the image.
    bool ok = image && image->saveToPNG(path);
    engine::AutoreleasePool::current().drain();
    if (!ok) *error = path + ": cannot write the picture";
    return ok;
  }
  *error = path + ": unknown picture format";
  return false;
}

// Compresses into a temporary file beside the target and renames it at the end, so a failed write
// does not replace an earlier picture.
bool ContentBuilder::writeJpeg(const Bitmap& b, const std::string& path, int quality, std::string* error) {
  // Flattened on black: JPEG has no alpha.
  std::vector<uint8_t> rgb(size_t(b.width) * b.height * 3);
  // Premultiplied colour is already the colour blended over black, so dropping the alpha byte is
  // enough: half-transparent white, stored as 128,128,128,128, becomes grey 128.
  for (size_t i = 0, j = 0; i + 3 < b.rgba.size(); i += 4, j += 3) std::memcpy(&rgb[j], &b.rgba[i], 3);
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    *error = path + ": cannot write";
    return false;
  }
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error handler must be in place before the compressor is created, since creation can
  // already report errors.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(b.width);
  c.image_height = JDIMENSION(b.height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space set above, and they reset the quantisation
  // tables, so the quality has to be set after them.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &rgb[size_t(c.next_scanline) * b.width * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Buffered bytes may fail to reach the disk only at this point, for example when it is full, so
  // both results count. The close stands first in its expression so that it runs even after a
  // failed flush.
  bool ok = std::fflush(f) == 0;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    *error = path + ": cannot write";
    return false;
  }
  return true;
}

// Reads the whole source first, so an unreadable source creates neither folder nor file.
bool ContentBuilder::copyFile(const std::string& from, const std::string& to, std::string* error) {
  std::string bytes;
  if (!readWholeFile(from, &bytes)) {
    *error = from + ": cannot read (for " + to + ")";
    return false;
  }
  makeParents(to);
  if (!engine::FileUtils::shared().writeFileAtomically(to, bytes.data(), bytes.size())) {
    *error = to + ": cannot write";
    return false;
  }
  return true;
}

bool ContentBuilder::buildSubset(const Output& output, std::vector<std::string>* deps, std::string* error) {
  if (o_.textsDir.empty()) {
    *error = output.name + ": a font subset needs the game's sources (--texts)";
    return false;
  }
  // The font and every source file are dependencies, because a changed text can need new
  // characters. The font path is used as the manifest gives it, without baseDir.
  deps->push_back(output.source);
  std::vector<std::string> literals;
  for (const std::string& file : ContentChecker::sourceFiles(o_.textsDir)) {
    deps->push_back(file);
    std::string text;
    if (!readWholeFile(file, &text)) {
      *error = file + ": cannot read (for " + output.name + ")";
      return false;
    }
    for (std::string& literal : ContentChecker::stringLiterals(text)) literals.push_back(std::move(literal));
  }
  const std::string out = outputPath(output, 0);
  // The subsetter puts its temporary font beside the output, so the folder must exist before it
  // runs.
  makeParents(out);
  return FontSubsetter::write(output.source, FontSubsetter::textCharacters(literals), out, o_.workDir, error);
}

// Renders every frame, packs them, copies them into one bitmap, then writes the texture and its
// property list. Nothing is written under resourcesDir until all frames have rendered and fit.
bool ContentBuilder::buildSheet(const Output& output, size_t profile, std::vector<std::string>* deps,
                                std::string* error) {
  // bitmaps, items and output.frames share one index, so packing must fill in positions without
  // reordering the items.
  std::vector<Bitmap> bitmaps(output.frames.size());
  std::vector<PackItem> items(output.frames.size());
  for (size_t i = 0; i < output.frames.size(); ++i) {
    if (!renderPicture(output.frames[i], profile, &bitmaps[i], deps, error)) return false;
    items[i].width = bitmaps[i].width;
    items[i].height = bitmaps[i].height;
  }
  int w = 0, h = 0;
  if (!SheetPacker::pack(&items, &w, &h)) {
    *error = output.name + ": the frames do not fit on one texture";
    return false;
  }
  Bitmap sheet;
  sheet.width = w;
  sheet.height = h;
  // Zero bytes are transparent, so the gaps between frames stay clear.
  sheet.rgba.assign(size_t(w) * h * 4, 0);
  auto* frames = engine::RefDictionary::create();
  for (size_t i = 0; i < items.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    // Copies row by row because the sheet is wider than a frame. In a sheet 256 wide, row 3 of a
    // frame at (10,20) starts at byte (23 * 256 + 10) * 4 = 23592.
    for (int y = 0; y < b.height; ++y)
      std::memcpy(&sheet.rgba[(size_t(items[i].y + y) * w + items[i].x) * 4], &b.rgba[size_t(y) * b.width * 4],
                  size_t(b.width) * 4);
    char rect[96], size[64];
    std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", items[i].x, items[i].y, b.width, b.height);
    std::snprintf(size, sizeof size, "{%d,%d}", b.width, b.height);
    auto* f = engine::RefDictionary::create();
    f->setObject(str(rect), "frame");
    // Frames are packed whole and upright, hence the zero offset, no rotation and a source size
    // equal to the frame's.
    f->setObject(str("{0,0}"), "offset");
    f->setObject(engine::RefBool::create(false), "rotated");
    f->setObject(str(rect), "sourceColorRect");
    f->setObject(str(size), "sourceSize");
    frames->setObject(f, output.frames[i].name);
  }
  auto* meta = engine::RefDictionary::create();
  char size[64];
  std::snprintf(size, sizeof size, "{%d,%d}", w, h);
  meta->setObject(engine::RefInteger::create(2), "format");
  meta->setObject(str(baseName(output.texture)), "textureFileName");
  meta->setObject(str(baseName(output.texture)), "realTextureFileName");
  meta->setObject(str(size), "size");
  // Owned here: writing the texture drains the autorelease pool.
  auto* root = new engine::RefDictionary();
  // Both dictionaries are attached before the texture is written, so that root holds them when the
  // pool is drained.
  root->setObject(frames, "frames");
  root->setObject(meta, "metadata");
  std::string texturePath = o_.resourcesDir + "/" + m_.profiles()[profile].folder + "/" + output.texture;
  // The texture goes first: if it fails, the property list on disk is not replaced by one
  // describing a missing layout.
  if (!writePicture(sheet, texturePath, o_.texture, error)) {
    root->release();
    return false;
  }
  bool ok = engine::PropertyList::writeToFile(root, outputPath(output, profile));
  root->release();
  engine::AutoreleasePool::current().drain();
  if (!ok) *error = outputPath(output, profile) + ": cannot write the sheet";
  return ok;
}

bool ContentBuilder::buildParticle(const Output& output, size_t profile, std::vector<std::string>* deps,
                                   std::string* error) {
  std::string path = m_.baseDir() + "/" + output.source;
  deps->push_back(path);
  std::string text, filled, why;
  if (!readWholeFile(path, &text)) {
    *error = path + ": cannot read (for " + output.name + ")";
    return false;
  }
  // Starts from the line's own options, not the palette, so palette names are unknown here unless
  // given as options. F and TEXTURE replace options of the same name.
  Template::Vars vars = output.vars;
  vars["F"] = Template::formatNumber(m_.profiles()[profile].factor);
  vars["TEXTURE"] = baseName(output.texture);
  if (!Template::fill(text, vars, true, &filled, &why)) {
    *error = path + ": " + why;
    return false;
  }
  // Parsed only as a check; the filled text itself is what gets written. After the drain the
  // pointer is compared with null and not followed.
  auto* dict =
      engine::PropertyList::dictionaryWithData(reinterpret_cast<const unsigned char*>(filled.data()), filled.size());
  engine::AutoreleasePool::current().drain();
  if (!dict) {
    *error = path + ": not a property list once filled";
    return false;
  }
  std::string out = outputPath(output, profile);
  makeParents(out);
  if (!engine::FileUtils::shared().writeFileAtomically(out, filled.data(), filled.size())) {
    *error = out + ": cannot write";
    return false;
  }
  return true;
}

bool ContentBuilder::build(const Output& output, size_t profile, std::vector<std::string>* deps, std::string* error) {
  // Listed for every kind, even a plain copy, so a palette change makes every output out of date.
  deps->push_back(m_.baseDir() + "/" + m_.paletteFile());
  switch (output.kind) {
    case OutputKind::Sheet:
      return buildSheet(output, profile, deps, error);
    case OutputKind::Picture: {
      Bitmap b;
      // A picture output holds exactly one frame, put there by Manifest::parse.
      if (!renderPicture(output.frames[0], profile, &b, deps, error)) return false;
      return writePicture(b, outputPath(output, profile), o_.texture, error);
    }
    case OutputKind::Particle:
      return buildParticle(output, profile, deps, error);
    case OutputKind::Copy:
    case OutputKind::Shared:
      // Both kinds copy alike and differ only in the folder outputPath chooses. The source is used
      // as written, without baseDir, unlike templates and particle definitions.
      deps->push_back(output.source);
      return copyFile(output.source, outputPath(output, profile), error);
    case OutputKind::Subset:
      return buildSubset(output, deps, error);
    case OutputKind::Sound:
      *error = output.name + ": sounds are made by the synthesiser";
      return false;
  }
  return false;
}

// Writes one make rule: the target and a colon, then each dependency on its own continued line.
bool ContentBuilder::writeDepfile(const std::string& path, const std::string& target,
                                  const std::vector<std::string>& deps) {
  std::string text = target + ":";
  for (auto& d : deps) text += " \\\n  " + d;
  text += "\n";
  makeParents(path);
  return engine::FileUtils::shared().writeFileAtomically(path, text.data(), text.size());
}

}  // namespace content
