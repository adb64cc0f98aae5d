/*
 * Builds an AC1009 DXF drawing and writes it to a file. Entity texts are written with "|" for each
 * line break, then put into file form: CR LF line ends and Windows-1252. Each drawer checks its
 * numbers and builds one entity in a reused buffer. It then appends the entity to a Spool, which
 * keeps recent bytes in memory and older ones in an unnamed temporary file, and widens the
 * extents. The header is built only when saving, because it holds those extents and the layers
 * gathered so far; the file is header, blocks, spooled body, then tail.
 */
#include "output/dxf/dfxexport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <utility>

#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {
namespace {

// The layers every drawing declares, whatever its entities use.
constexpr std::string_view kFixedLayers[] = {"0", "CLOCK_FACE", "DEFPOINTS"};

// Raises errOverflow at the first NaN or infinity; the drawers call it before touching the body,
// so a bad value adds nothing.
void CheckFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) plat::Raise(plat::errOverflow);
  }
}

// Writes the short form of `value` in place, adding a leading zero where the runtime text starts
// at the point.
void AppendShortForm(std::string& out, float value) {
  // One byte is kept free in front of the text so a leading '0' can be added without moving the
  // digits.
  char buffer[plat::kNumberTextRoom + 1];
  char* begin = buffer + 1;
  // PutNumberText returns the end of the text it wrote from `begin`.
  const char* end = plat::PutNumberText(begin, value);
  // The runtime leaves out the zero before the point; drawing programs read both, people
  // read "0.5" better.
  if (begin[0] == '.') {
    *--begin = '0';
  } else if (begin[0] == '-' && begin[1] == '.') {
    // Worked case: "-.25" starts at begin; the minus moves one byte left and its place takes the
    // zero, giving "-0.25".
    begin[-1] = '-';
    begin[0] = '0';
    --begin;
  }
  out.append(begin, static_cast<size_t>(end - begin));
}

// A literal of the entity texts ("|" between lines) in the file's form (CR LF), made when the
// program is compiled: the drawers of the export put their entities together as the file holds
// them.
template <size_t N>
struct FileLines {
  // N counts the terminating NUL, and each character takes at most two bytes, so 2 * N always has
  // room.
  char bytes[2 * N] = {};
  size_t size = 0;
  consteval FileLines(const char (&text)[N]) {
    // Stops before the NUL, so for "|0|" (N is 4) the result is CR LF '0' CR LF, size 5.
    for (size_t i = 0; i + 1 < N; ++i) {
      if (text[i] == '|') {
        bytes[size++] = '\r';
        bytes[size++] = '\n';
      } else {
        bytes[size++] = text[i];
      }
    }
  }
  // Lets a FileLines value be passed wherever a string_view is taken, such as Appender::Short's
  // code.
  constexpr operator std::string_view() const { return {bytes, size}; }
};

// Appends `text` in the file's form: CR LF for every "|", Windows-1252 for UTF-8.
void AppendFileForm(std::string& out, std::string_view text) {
  // Holds the converted text so that `text`, repointed at it, stays valid through the loop.
  std::string converted;
  // Only texts that hold more than ASCII need converting into the code page.
  if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
    converted = plat::Utf8ToAnsiText(text);
    text = converted;
  }
  // Each search starts again from the front, because the part up to and including the bar has been
  // removed.
  for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|')) {
    out.append(text.data(), bar);
    out += "\r\n";
    text.remove_prefix(bar + 1);
  }
  out += text;
}

// The room a text takes in the file's form: at most one more byte for every "|" (CR LF) or
// UTF-8 byte (never more than the code page's one).
size_t FileFormRoom(std::string_view text) { return 2 * text.size(); }

// Bytes of a file's form back as text: "|" for every CR LF, UTF-8 for Windows-1252.
std::string TextForm(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  // Every CR LF pair becomes one "|"; a lone CR or LF is kept as it is.
  for (size_t end = bytes.find("\r\n"); end != std::string_view::npos; end = bytes.find("\r\n")) {
    text.append(bytes.data(), end);
    text += '|';
    bytes.remove_prefix(end + 2);
  }
  text += bytes;
  // The code page is turned back into UTF-8 only after the line ends are restored; those bytes are
  // plain ASCII in both forms.
  return plat::AnsiToUtf8(text);
}

// A layer name or text as one value line: a "|" would end the line in the saved file and CR or
// LF would start a new one, so a value could add group codes of its own.
std::string CleanValue(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == '|') {
      // Written as UTF-8 like the rest of the value, before any code-page conversion of the
      // entity.
      clean += "\xC2\xA6";  // broken bar
    } else if (c == '\r' || c == '\n') {
      clean += ' ';
    } else {
      clean += c;
    }
  }
  return clean;
}

// The cosine and sine of an angle in degrees, exact at the multiples of 90 degrees, where the
// arcs and texts of a drawing mostly begin, end and turn.
std::pair<double, double> CosSin(double degrees) {
  // fmod keeps the sign of the angle, so -90 gives -90, and adding 360 makes it 270, which returns
  // (0, -1).
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360;
  // Exact comparisons only catch angles that land on these values after fmod; all others fall
  // through to cos and sin.
  if (turn == 0) return {1, 0};
  if (turn == 90) return {0, 1};
  if (turn == 180) return {-1, 0};
  if (turn == 270) return {0, -1};
  // Uses the angle as given rather than `turn`; both give the same cosine and sine.
  const double radians = degrees * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians)};
}

// The characters of a UTF-8 text: every byte but the continuation bytes.
size_t CharacterCount(std::string_view text) {
  // Counts lead bytes only: "Ü1" is three bytes in UTF-8 and two characters.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Right-aligns the number in `width` columns; Padded(5, 6) gives five blanks, then "5".
std::string Padded(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%*d", width, value);
  return buffer;
}

// The line before CONTINUOUS is the group code passed in: "  6" by default, " 6" for DEFPOINTS.
std::string LayerEntry(std::string_view name, std::string_view colourCodeLine = "  6") {
  return "LAYER|  2|" + std::string(name) + "| 70|     0| 62|     7|" + std::string(colourCodeLine) +
         "|CONTINUOUS|  0|";
}

// Appends the values of an entity text: ("| 10|", x) and so on.
struct Appender {
  // The text the values go into; the Appender does not own it and must not outlive it.
  std::string& out;
  void Short(std::string_view code, float v) {
    out += code;
    AppendShortForm(out, v);
  }
};

}  // namespace

// ---- number forms -------------------------------------------------------------------------

namespace dxf {

std::string ShortForm(float value) {
  std::string out;
  AppendShortForm(out, value);
  return out;
}

std::string CircleText(std::string_view layer, float x, float y, float z, float radius) {
  // The layer is cleaned but still UTF-8; AppendBody converts it with the rest of the entity.
  std::string out = "CIRCLE|8|" + CleanValue(layer);
  Appender a{out};
  a.Short("| 10|", x);
  a.Short("| 20|", y);
  a.Short("| 30|", z);
  a.Short("| 40|", radius);
  return out + "| 39|  0|0|";
}

std::string DimensionBlockText(int16_t n) {
  const std::string name = "*D" + std::to_string(n);
  return "BLOCK|  8|0|  2|" + name + "|70|     1| 10|0.0| 20|0.0| 30|0.0|  3|" + name + "|  1||0|ENDBLK|  8|0|0|";
}

std::string DimensionText(std::string_view layer, int16_t n, float x13, float y13, float x14, float y14, float x10,
                          float y10, float x11, float y11, float angle, std::string_view text) {
  std::string out = "DIMENSION|  8|" + CleanValue(layer) + "|  6|CONTINUOUS|  2|*D" + std::to_string(n) + "|";
  Appender a{out};
  a.Short(" 10|", x10);
  a.Short("| 20|", y10);
  out += "| 30|0.0|";
  a.Short(" 11|", x11);
  a.Short("| 21|", y11);
  out += "| 31|0.0|";
  // A text of exactly "None" writes no group 1 line.
  out += text == "None" ? " 70|     0" : " 70|     0|  1|" + CleanValue(text);
  out += "|";
  a.Short(" 13|", x13);
  a.Short("| 23|", y13);
  out += "| 33|0.0|";
  a.Short(" 14|", x14);
  a.Short("| 24|", y14);
  out += "| 34|0.0";
  // A zero angle writes no group 50 line.
  if (angle != 0) a.Short("| 50|", angle);
  out += "|";
  out +=
      "1001|ACAD|1000|DSTYLE|1002|{|1070|   287|1070|     3|1070|    40|1040|8.0|1070|   271|1070|     3|1070|   "
      "272|1070|     3|1070|   279|1070|     0|1002|}|  0|";
  return out;
}

std::string WidePolylineText(std::string_view layer, float x1, float y1, float z1, float x2, float y2, float z2) {
  const std::string name = CleanValue(layer);
  std::string out = "POLYLINE|  8|" + name + "| 40|1| 41|1| 66|1| 70|1|0|";
  Appender a{out};
  // The four corners of the axis-aligned box; corners on the x1 side take z1, those on the x2 side
  // take z2.
  const float points[4][3] = {{x1, y1, z1}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z1}};
  for (const auto& p : points) {
    out += "VERTEX|  8|" + name;
    a.Short("| 10|", p[0]);
    a.Short("| 20|", p[1]);
    a.Short("| 30|", p[2]);
    out += "|  0|";
  }
  return out + "SEQEND|  0|";
}

}  // namespace dxf

// ---- the writer -------------------------------------------------------------------------------

float DFX_Export::DXF_GetRadians(float AngleInDegrees) const {
  // 0.0174532925 is pi / 180 to ten places, so 180 gives about 3.1415927.
  return static_cast<float>(AngleInDegrees * 0.0174532925);
}

std::string DFX_Export::DXF_GetHeader() const {
  // The count covers the three fixed layers plus every extra one, six columns wide, matching the
  // LayerEntry texts below.
  std::string layers = "TABLE|  2|LAYER| 70|" + Padded(static_cast<int>(3 + extraLayers_.size()), 6) + "|  0|";
  layers += LayerEntry("0") + LayerEntry("CLOCK_FACE") + LayerEntry("DEFPOINTS", " 6");
  for (const std::string& layer : extraLayers_) layers += LayerEntry(layer);
  layers += "ENDTAB|  0";
  // Each corner goes through float and the short form, like every other coordinate; with nothing
  // drawn the extents stay at the origin.
  auto corner = [](const double (&point)[3], int k) { return dxf::ShortForm(static_cast<float>(point[k])); };

  // Each piece ends with the group code of the next one, so joining them with "|" keeps code and
  // value lines alternating.
  const std::string pieces[] = {
      "  0|SECTION|  2|HEADER|  9",
      "$ACADVER|  1|AC1009|  9",
      "$INSBASE| 10|0.0| 20|0.0| 30|0.0|  9",
      "$EXTMIN| 10|" + corner(extents_.low, 0) + "| 20|" + corner(extents_.low, 1) + "| 30|" +
          corner(extents_.low, 2) + "|  9",
      "$EXTMAX| 10|" + corner(extents_.high, 0) + "| 20|" + corner(extents_.high, 1) + "| 30|" +
          corner(extents_.high, 2) + "|  9",
      "$LIMMIN| 10|0.0| 20|0.0|  9",
      "$LIMMAX| 10|100.0| 20|100.0|  9",
      "$ORTHOMODE| 70|     1|  9",
      "$DIMSCALE| 40|8.0|  9",
      "$DIMSTYLE|  2|STANDARD|  9",
      "$FILLETRAD| 40|0.0|  9",
      "$PSLTSCALE| 70|     1|  0",
      "ENDSEC|  0",
      "SECTION|  2|TABLES|  0",
      "TABLE|  2|VPORT| 70|     2|  0|VPORT|  2|*ACTIVE| 70|     0| 10|0.0| 20|0.0| 11|1.0| 21|1.0| 12|50.0| 22|50.0| "
      "13|0.0| 23|0.0| 14|1.0| 24|1.0| 15|0.0| 25|0.0| 16|0.0| 26|0.0| 36|1.0| 17|0.0| 27|0.0| 37|0.0| 40|100.0| "
      "41|1.55| 42|50.0| 43|0.0| 44|0.0| 50|0.0| 51|0.0| 71|     0| 72|   100| 73|     1| 74|     1| 75|     0| "
      "76|     0| 77|     0| 78|     0|  0|ENDTAB|  0",
      "TABLE|  2|LTYPE| 70|     1|  0|LTYPE|  2|CONTINUOUS|  70|     0|  3|Solid Line| 72|    65| 73|     0| "
      "40|0.0|  0|ENDTAB|  0",
      layers,
      "TABLE|  2|VIEW| 70|     0|  0|ENDTAB|  0",
      "TABLE|  2|DIMSTYLE| 70|     1|  0|DIMSTYLE|  2|STANDARD| 70|     0|  3||  4||  5||  6||  7|| 40|1.0| 41|0.18| "
      "42|0.0625| 43|0.38| 44|0.18| 45|0.0| 46|0.0| 47|0.0| 48|0.0|140|0.18|141|0.09|142|0.0|143|25.4|144|1.0|"
      "145|0.0|146|1.0|147|0.09| 71|     0| 72|     0| 73|     1| 74|     1| 75|     0| 76|     0| 77|     0| "
      "78|     0|170|     0|171|     2|172|     0|173|     0|174|     0|175|     0|176|     0|177|     0|178|     0|"
      "  0|ENDTAB|  0",
  };
  std::string header;
  for (const std::string& piece : pieces) {
    // No bar before the first piece: the header starts with the "  0" code line itself.
    if (!header.empty()) header += '|';
    header += piece;
  }
  // Closes the TABLES section and leaves the "  0" code line that the BLOCKS opening follows.
  return header + "|ENDSEC|  0|";
}

// ---- the entities body -------------------------------------------------------------------------

namespace {
// The buffer in front of the body's temporary file.
constexpr size_t kBodyBufferSize = 1 << 16;

// A file of the user's in `folder` that has no name: nothing is left behind however the
// program ends.
int OpenUnnamedFile(const std::string& folder) {
  // O_TMPFILE makes a file in the folder that has no name, so it vanishes when the last descriptor
  // closes.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = plat::JoinPath(folder, "dxf-body-XXXXXX");
  // Only a failure of this fallback raises; a failure of the O_TMPFILE attempt just leads here.
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    const int number = plat::FileErrorNumber(errno);
    plat::Raise(number, "the drawing's temporary file in " + folder + " could not be made: " + plat::ErrorDescription(number));
  }
  ::unlink(name.c_str());
  return fd;
}
}  // namespace

DFX_Export::Spool::~Spool() {
  if (fd_ >= 0) ::close(fd_);
}

std::string& DFX_Export::Spool::Room(size_t size) {
  // Reserves the fixed capacity once; later clears keep the string in use rather than making a new
  // one.
  if (buffer_.capacity() < kBodyBufferSize) buffer_.reserve(kBodyBufferSize);
  // An empty buffer is never flushed, so a piece larger than the whole buffer goes into it and the
  // buffer grows past its size.
  if (buffer_.size() + size > buffer_.capacity() && !buffer_.empty()) Flush();
  return buffer_;
}

void DFX_Export::Spool::Flush() {
  if (fd_ < 0) {
    // The file is opened only at the first flush, so a drawing that fits in the buffer never
    // touches the disk.
    folder_ = plat::UserTempFolder();
    fd_ = OpenUnnamedFile(folder_);
  }
  try {
    // If the write raises, the buffer and written_ are left unchanged.
    plat::WriteAll(fd_, buffer_);
  } catch (const plat::RuntimeError& error) {
    // The body waits in the temporary folder, not where the drawing goes: a full disk there is
    // told as that folder's.
    plat::Raise(error.number(), "the drawing's temporary file in " + folder_ + " could not be written: " +
                                    plat::ErrorDescription(error.number()));
  }
  // written_ is the length of the file's data, and both ReadFrom and CopyTo read only that far.
  written_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
}

void DFX_Export::Spool::Clear() {
  // The file is closed rather than truncated; the next Flush opens a new one.
  buffer_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  written_ = 0;
}

void DFX_Export::Spool::ReadFrom(long long at, const std::function<void(std::string_view piece)>& take) const {
  // Nothing to read when the file is empty or `at` is already at its end.
  if (at >= written_) return;
  std::string piece(kBodyBufferSize, '\0');
  while (at < written_) {
    // pread reads at an explicit offset, so the descriptor's own position is never moved.
    const ssize_t got = ::pread(fd_, piece.data(), std::min<long long>(kBodyBufferSize, written_ - at), at);
    // A read cut short by a signal is retried at the same offset.
    if (got < 0 && errno == EINTR) continue;
    // A read of zero bytes before written_ is reached is raised as errDeviceIO, because the file
    // is shorter than its data.
    if (got <= 0) plat::Raise(got < 0 ? plat::FileErrorNumber(errno) : plat::errDeviceIO);
    take(std::string_view(piece.data(), static_cast<size_t>(got)));
    at += got;
  }
}

void DFX_Export::Spool::ForEachPiece(const std::function<void(std::string_view piece)>& take) const {
  ReadFrom(0, take);
  // The buffer comes after the file, since it holds the bytes appended most recently.
  take(buffer_);
}

void DFX_Export::Spool::CopyTo(int fd) const {
  // The kernel copies between the two files without bringing the bytes through the program;
  // where it cannot (files on two kinds of file system, older kernels), they are read and written.
  long long at = 0;
  while (at < written_) {
    // A copy of the offset, so the source descriptor's position stays where it was.
    loff_t from = at;
    // A null output offset writes at the current position of `fd`, so the bytes land right after
    // the head already written there.
    const ssize_t copied = ::copy_file_range(fd_, &from, fd, nullptr, static_cast<size_t>(written_ - at), 0);
    if (copied < 0 && errno == EINTR) continue;
    // Any failure or a zero result stops the kernel copy; whatever remains is read and written
    // below.
    if (copied <= 0) break;
    at += copied;
  }
  // Picks up at the first byte not yet copied: if 65536 of 100000 bytes were copied, the last
  // 34464 go this way.
  ReadFrom(at, [fd](std::string_view piece) { plat::WriteAll(fd, piece); });
  plat::WriteAll(fd, buffer_);
}

void DFX_Export::DXF_SetBodyText(std::string_view text) {
  BodyText.Clear();
  // The extents start from nothing, so the header then covers only entities drawn after this call.
  extents_ = {};
  if (!text.empty()) AppendBody(text);
}

std::string DFX_Export::DXF_GetBodyText() const {
  std::string bytes;
  // Collects the whole body in memory, file first and then buffer, before turning it back into
  // text.
  BodyText.ForEachPiece([&](std::string_view piece) { bytes += piece; });
  return TextForm(bytes);
}

// Asks for twice the text's size, the most the file form can take, so the text is appended in one
// piece.
void DFX_Export::AppendBody(std::string_view text) { AppendFileForm(BodyText.Room(FileFormRoom(text)), text); }

// These bytes are already in file form, so their exact size is enough.
void DFX_Export::AppendBodyBytes(std::string_view bytes) { BodyText.Room(bytes.size()).append(bytes); }

const std::string& DFX_Export::LayerBytes(std::string_view layer) {
  // Exports draw thousands of shapes on one layer: its clean name is worked out once.
  if (!haveLastLayer_ || layer != lastLayer_) {
    // The cache is keyed on the raw name; a new name is declared through UseLayer, cleaned and
    // converted once.
    lastLayerBytes_ = plat::Utf8ToAnsi(UseLayer(layer));
    lastLayer_ = layer;
    haveLastLayer_ = true;
  }
  return lastLayerBytes_;
}

std::string& DFX_Export::NewEntity() {
  // Emptying keeps the string's memory, so building each entity usually needs no new allocation.
  entity_.clear();
  return entity_;
}

void DFX_Export::Include(double x, double y, double z) {
  const double point[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    // The first point sets both corners: after (2, 5, 0) and then (-1, 7, 0), low is (-1, 5, 0)
    // and high is (2, 7, 0).
    if (!extents_.any || point[k] < extents_.low[k]) extents_.low[k] = point[k];
    if (!extents_.any || point[k] > extents_.high[k]) extents_.high[k] = point[k];
  }
  extents_.any = true;
}

// CurrentLayer keeps the cleaned UTF-8 name, which the leader, arrow-head and clock-hand drawers
// pass back as the layer.
void DFX_Export::DXF_SetLayer(std::string_view layer) {
  // The drawing's layer is declared even before anything is drawn on it.
  CurrentLayer = UseLayer(layer);
}

std::string DFX_Export::UseLayer(std::string_view layer) {
  std::string name = CleanValue(layer);
  // A name is added only if it is neither one of the three fixed layers nor already listed, so
  // each layer is declared once.
  if (std::find(std::begin(kFixedLayers), std::end(kFixedLayers), name) == std::end(kFixedLayers) &&
      std::find(extraLayers_.begin(), extraLayers_.end(), name) == extraLayers_.end()) {
    extraLayers_.push_back(name);
  }
  return name;
}

std::string DFX_Export::FileHead() const {
  std::string head;
  // Each text is converted on its own, in the order the file holds them.
  for (const std::string& text : {DXF_GetHeader(), DXF_GetBlockHeader(), BlockBody, DXF_GetBlockFooter(),
                                  DXF_GetBodyHeader()}) {
    AppendFileForm(head, text);
  }
  return head;
}

std::string DFX_Export::FileTail() const {
  std::string tail;
  // "EOF" comes last with no "|" after it, so the file ends without a line break.
  AppendFileForm(tail, DXF_GetBodyFooter() + DXF_GetFooter());
  return tail;
}

void DFX_Export::DXF_WriteFile(const std::function<void(std::string_view piece)>& write) const {
  // The head is built after the body, since it needs the final extents and layers.
  write(FileHead());
  BodyText.ForEachPiece(write);
  write(FileTail());
}

std::string DFX_Export::DXF_FileBytes() const {
  std::string bytes;
  DXF_WriteFile([&](std::string_view piece) { bytes += piece; });
  return bytes;
}

void DFX_Export::DXF_Save_To_File(const std::string& Outputfile) {
  // The callback writes head, body and tail to the new file that ReplaceFileWith provides.
  plat::ReplaceFileWith(Outputfile, [this](int fd) {
    plat::WriteAll(fd, FileHead());
    BodyText.CopyTo(fd);
    plat::WriteAll(fd, FileTail());
  });
  // Reached only when the replacement did not raise, so the message never follows a failed save.
  plat::MsgBox("DXF file was saved to:\r\n" + Outputfile, plat::vbOKOnly);
}

void DFX_Export::DXF_Draw_Line(std::string_view sLayer, float x1, float y1, float Z1, float x2, float y2, float Z2) {
  // Checked before anything is built, so a raise leaves the body and extents unchanged.
  CheckFinite({x1, y1, Z1, x2, y2, Z2});
  std::string& entity = NewEntity();
  // The entity is put together directly in file form: the literals are CR LF already, and the
  // layer is in the code page.
  entity += FileLines("LINE|8|");
  entity += LayerBytes(sLayer);
  Appender a{entity};
  a.Short(FileLines("| 10|"), x1);
  a.Short(FileLines("| 20|"), y1);
  a.Short(FileLines("| 30|"), Z1);
  a.Short(FileLines("| 11|"), x2);
  a.Short(FileLines("| 21|"), y2);
  a.Short(FileLines("| 31|"), Z2);
  entity += FileLines("|0|");
  // The extents are widened only after the append, so a failed append leaves them unchanged.
  AppendBodyBytes(entity);
  Include(x1, y1, Z1);
  Include(x2, y2, Z2);
}

void DFX_Export::DXF_Draw_Arc(std::string_view sLayer, float xCenter, float yCenter, float zCenter, float Radius,
                              float StartAngle, float EndAngle) {
  CheckFinite({xCenter, yCenter, zCenter, Radius, StartAngle, EndAngle});
  std::string& entity = NewEntity();
  entity += FileLines("ARC|8|");
  entity += LayerBytes(sLayer);
  Appender a{entity};
  a.Short(FileLines("| 10|"), xCenter);
  a.Short(FileLines("| 20|"), yCenter);
  a.Short(FileLines("| 30|"), zCenter);
  a.Short(FileLines("| 40|"), Radius);
  a.Short(FileLines("| 50|"), StartAngle);
  a.Short(FileLines("| 51|"), EndAngle);
  entity += FileLines("|0|");
  AppendBodyBytes(entity);
  // The arc's ends, and the points where it crosses the axes through its centre.
  const double r = std::fabs(static_cast<double>(Radius));
  // Worked case: start 350, end 10 gives fmod(-340) + 360 = 20 degrees; equal angles give 0, hence
  // 360, a full circle.
  double span = std::fmod(static_cast<double>(EndAngle) - StartAngle, 360.0);
  // After these lines span always lies in (0, 360].
  if (span <= 0) span += 360;
  auto at = [&](double degrees) {
    const auto [c, s] = CosSin(degrees);
    Include(xCenter + r * c, yCenter + r * s, zCenter);
  };
  // The two ends first; then each axis direction the arc passes through.
  at(StartAngle);
  at(static_cast<double>(StartAngle) + span);
  for (int axis = 0; axis < 360; axis += 90) {
    // How far counter-clockwise the axis lies from the start, in [0, 360).
    double from = std::fmod(axis - static_cast<double>(StartAngle), 360.0);
    if (from < 0) from += 360;
    // Start 0, end 90, radius 2 at the origin: axes 0 and 90 are within the span, 180 and 270 are
    // not, giving the box (0, 0) to (2, 2).
    if (from <= span) at(axis);
  }
}

void DFX_Export::DXF_Draw_Text(std::string_view sLayer, float x, float y, float Z, float Height, std::string_view Text,
                               float Angle) {
  CheckFinite({x, y, Z, Height, Angle});
  std::string& entity = NewEntity();
  entity += FileLines("TEXT|8|");
  entity += LayerBytes(sLayer);
  Appender a{entity};
  a.Short(FileLines("| 10|"), x);
  a.Short(FileLines("| 20|"), y);
  a.Short(FileLines("| 30|"), Z);
  a.Short(FileLines("| 40|"), Height);
  entity += FileLines("|1|");
  // The text is cleaned, then converted into the code page, because the entity is already in file
  // form.
  entity += plat::Utf8ToAnsiText(CleanValue(Text));
  a.Short(FileLines("| 50|"), Angle);
  entity += FileLines("|0|");
  AppendBodyBytes(entity);
  // The corners of the text's box, turned about the insertion point.
  const double width = static_cast<double>(Height) * CharacterCount(Text);
  // Angle is in degrees here, unlike the radians passed to the clock-hand and arrow-head drawers.
  const auto [c, s] = CosSin(Angle);
  // Height 3 and "AB" at angle 0 give width 6 and corners (x, y-1), (x, y+3), (x+6, y-1), (x+6,
  // y+3).
  for (const double u : {0.0, width}) {
    for (const double v : {-static_cast<double>(Height) / 3, static_cast<double>(Height)}) {
      // Each corner offset (u, v) is rotated by the text's angle about the insertion point.
      Include(x + u * c - v * s, y + u * s + v * c, Z);
    }
  }
}

void DFX_Export::DXF_Draw_Rectangle(std::string_view sLayer, float x1, float y1, float Z1, float x2, float y2,
                                    float Z2) {
  CheckFinite({x1, y1, Z1, x2, y2, Z2});
  // The reference stays valid while the entity is built, because LayerBytes is not called again
  // before it is used.
  const std::string& layer = LayerBytes(sLayer);
  // No handles: the header does not switch handles on ($HANDLING), so readers give every entity
  // one of their own, and a handle written here could only collide with those.
  std::string& entity = NewEntity();
  entity += FileLines("POLYLINE|  8|");
  entity += layer;
  // Group 66 says that vertices follow, and group 70 with value 1 closes the polyline.
  entity += FileLines("|66|1| 10|0| 20|0| 30|0| 70|1|0|");
  Appender a{entity};
  const float points[4][3] = {{x1, y1, Z1}, {x2, y1, Z2}, {x2, y2, Z2}, {x1, y2, Z1}};
  for (const auto& p : points) {
    entity += FileLines("VERTEX|8|");
    entity += layer;
    a.Short(FileLines("| 10|"), p[0]);
    a.Short(FileLines("| 20|"), p[1]);
    a.Short(FileLines("| 30|"), p[2]);
    entity += FileLines("|  0|");
  }
  entity += FileLines("SEQEND|0|");
  AppendBodyBytes(entity);
  // All four corners go into the extents, whatever order x1/x2 and y1/y2 come in.
  for (const auto& p : points) Include(p[0], p[1], p[2]);
}

void DFX_Export::DXF_Draw_Polygon(std::string_view sLayer, float x1, float y1, float Z1, float x2, float y2, float Z2,
                                  float x3, float y3, float Z3, float x4, float y4, float Z4) {
  // Checks all twelve values first, so a bad last point leaves none of the four lines drawn.
  CheckFinite({x1, y1, Z1, x2, y2, Z2, x3, y3, Z3, x4, y4, Z4});
  DXF_Draw_Line(sLayer, x1, y1, Z1, x2, y2, Z2);
  DXF_Draw_Line(sLayer, x2, y2, Z2, x3, y3, Z3);
  DXF_Draw_Line(sLayer, x3, y3, Z3, x4, y4, Z4);
  DXF_Draw_Line(sLayer, x4, y4, Z4, x1, y1, Z1);
}

// ---- drawers that no export reaches -----------------------------------------------------------

void DFX_Export::DXF_Draw_Hand(float angle, int16_t length) {
  // The angle is in radians from the +y axis, with sin giving x: angle 0 points straight up from
  // the centre.
  const float tipX = static_cast<float>(CentreX + length * std::sin(angle));
  const float tipY = static_cast<float>(CentreY + length * std::cos(angle));
  const float tailX = static_cast<float>(CentreX - 0.25 * length * std::sin(angle));
  const float tailY = static_cast<float>(CentreY - 0.25 * length * std::cos(angle));
  DXF_Draw_Line(CurrentLayer, tipX, tipY, 0, tailX, tailY, 0);
  DXF_Draw_ArrowHead(angle, tipX, tipY);
}

void DFX_Export::DXF_AddDimensionBlock() {
  // The block's number matches the one the latest dimension referred to, and the index then moves
  // on to the next dimension.
  BlockBody += dxf::DimensionBlockText(BlockIndex);
  BlockIndex = static_cast<int16_t>(BlockIndex + 1);
}

void DFX_Export::DXF_Draw_Circle(std::string_view layer, float x, float y, float z, float radius) {
  CheckFinite({x, y, z, radius});
  // Declares the layer; CircleText cleans the name again itself and AppendBody converts it.
  UseLayer(layer);
  AppendBody(dxf::CircleText(layer, x, y, z, radius));
  const double r = std::fabs(static_cast<double>(radius));
  Include(x - r, y - r, z);
  Include(x + r, y + r, z);
}

void DFX_Export::DXF_Draw_Dimension(std::string_view layer, float x13, float y13, float x14, float y14, float x10,
                                    float y10, float x11, float y11, float angle, std::string_view text) {
  CheckFinite({x13, y13, x14, y14, x10, y10, x11, y11, angle});
  UseLayer(layer);
  AppendBody(dxf::DimensionText(layer, BlockIndex, x13, y13, x14, y14, x10, y10, x11, y11, angle, text));
  // Dimension points have no z, so they enter the extents at 0.
  for (const auto& [px, py] : {std::pair{x13, y13}, {x14, y14}, {x10, y10}, {x11, y11}}) Include(px, py, 0);
  DXF_AddDimensionBlock();
}

void DFX_Export::DXF_Draw_WidePolyline(std::string_view layer, float x1, float y1, float z1, float x2, float y2,
                                       float z2) {
  CheckFinite({x1, y1, z1, x2, y2, z2});
  UseLayer(layer);
  AppendBody(dxf::WidePolylineText(layer, x1, y1, z1, x2, y2, z2));
  Include(x1, y1, z1);
  Include(x2, y2, z2);
  Include(x1, y2, z1);
  Include(x2, y1, z2);
}

void DFX_Export::DXF_Draw_Leader(float x, float y, float angle, float length, std::string_view text) {
  const float r = DXF_GetRadians(angle);
  // The elbow lies `length` back from (x, y) along the angle; a two-unit shoulder runs right from
  // it to the 1.5-high text.
  const float cx = static_cast<float>(x - length * std::cos(r));
  const float cy = static_cast<float>(y - length * std::sin(r));
  // Adds 180 degrees in radians, so the arrow-head drawer gets the reverse of the leader's
  // direction.
  DXF_Draw_ArrowHead(r + DXF_GetRadians(180), x, y);
  DXF_Draw_Line(CurrentLayer, x, y, 0, cx, cy, 0);
  DXF_Draw_Line(CurrentLayer, cx, cy, 0, cx + 2, cy, 0);
  DXF_Draw_Text(CurrentLayer, cx + 2.5F, cy - 0.75F, 0, 1.5F, text, 0);
}

void DFX_Export::DXF_Draw_ArrowHead(float angle, float x, float y) {
  // The two sides leave the tip at plus and minus 170 degrees from the angle, each 3 units long;
  // the third line closes them into a triangle.
  const double a = DXF_GetRadians(170);
  const float px = static_cast<float>(x + 3 * std::sin(angle + a));
  const float py = static_cast<float>(y + 3 * std::cos(angle + a));
  const float qx = static_cast<float>(x + 3 * std::sin(angle - a));
  const float qy = static_cast<float>(y + 3 * std::cos(angle - a));
  DXF_Draw_Line(CurrentLayer, x, y, 0, px, py, 0);
  DXF_Draw_Line(CurrentLayer, x, y, 0, qx, qy, 0);
  DXF_Draw_Line(CurrentLayer, px, py, 0, qx, qy, 0);
}

}  // namespace bym
