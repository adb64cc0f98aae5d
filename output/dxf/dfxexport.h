#pragma once
// The DXF writer: a drawing in the exchange format of AutoCAD release 11/12 (header version
// "AC1009"), built in memory and written to a file in one pass.
//
// The drawing is made of three texts whose lines are joined by "|": the header and tables, the
// body of the BLOCKS section and the body of the ENTITIES section. Each one is a group-code line
// followed by its value line, alternately; every draw operation appends the lines of one entity
// to the entities body. The file has CR LF for every "|" and is in the Windows-1252 code page
// that drawing programs read R12 files in.
//
// The entities body is kept as the file's bytes from the moment an entity is drawn: its latest
// part in a buffer of fixed size, what came before in an unnamed temporary file of the user's,
// so a drawing of any size takes the same memory. The header follows the body in time (it holds
// the extents of everything drawn) and is made when the file is saved, ahead of the body.
//
//   DFX_Export dxf;
//   dxf.DXF_SetLayer("RACKING");
//   dxf.DXF_Draw_Line("RACKING", 1, 2, 0, 3, 4, 0);
//   dxf.DXF_Save_To_File("/home/me/Hall A.dxf");
//
// Numbers are written in two forms, always with "." as the decimal point: the short form of every
// coordinate, size and angle (at most seven significant digits, "0", "12.5", "0.3333333",
// "1E+07"), so that the ends of a line meet the corners of the polylines and arcs they join, and
// plain whole numbers.
//
// The header's extents ($EXTMIN, $EXTMAX) are the box around everything drawn, so that a reader
// that frames the drawing by them (LibreOffice Draw places it on its page so) shows all of it.
//
// A value can never add lines of its own: a "|" inside a text or a layer name is written as a
// broken bar "¦", and CR and LF as blanks. Every layer an entity names is declared in the LAYER
// table. No entity carries a handle: the file does not switch handles on, and readers number
// the entities themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bym {

class DFX_Export {
public:
  // AngleInDegrees x 0.0174532925, in single precision.
  float DXF_GetRadians(float AngleInDegrees) const;

  // The header and the tables: the HEADER section with the extents of what is drawn so far (the
  // origin when nothing is), then the TABLES section with the view port, the line type, the
  // layers (the fixed "0", "CLOCK_FACE" and "DEFPOINTS" and every layer the entities name), the
  // views and the dimension style.
  std::string DXF_GetHeader() const;

  DFX_Export() = default;
  DFX_Export(const DFX_Export&) = delete;
  DFX_Export& operator=(const DFX_Export&) = delete;

  void DXF_SetBlockIndex(int16_t index) { BlockIndex = index; }
  // Replaces the entities; the extents start afresh with the entities drawn after it.
  void DXF_SetBodyText(std::string_view text);
  void DXF_SetBlockBody(std::string_view text) { BlockBody = text; }
  const std::string& DXF_GetBlockBody() const { return BlockBody; }
  // The entities body with "|" for its line ends, read back from the file's bytes (so a character
  // the code page lacks reads back as "?").
  std::string DXF_GetBodyText() const;
  // The drawing's layer: declared in the LAYER table, and the layer of the leader, arrow-head
  // and clock-hand drawers.
  void DXF_SetLayer(std::string_view layer);

  // The fixed openings and closings of the sections, and the end-of-file marker.
  static std::string DXF_GetBlockHeader() { return "SECTION|  2|BLOCKS|  0|"; }
  static std::string DXF_GetBlockFooter() { return "ENDSEC|  0|"; }
  static std::string DXF_GetBodyHeader() { return "SECTION|  2|ENTITIES|  0|"; }
  static std::string DXF_GetBodyFooter() { return "ENDSEC|  0|"; }
  static std::string DXF_GetFooter() { return "EOF"; }

  // The whole file as it is written: every section with CR LF line ends, in Windows-1252,
  // ending in "EOF" without a line break.
  std::string DXF_FileBytes() const;
  // The same, handed to `write` piece by piece.
  void DXF_WriteFile(const std::function<void(std::string_view piece)>& write) const;
  // The file's bytes before and after the entities body.
  std::string FileHead() const;
  std::string FileTail() const;

  // Writes the drawing to Outputfile, replacing an existing file only once the new one is
  // complete (a failure leaves the old file as it was), then tells the user where it went.
  // A failure raises the run-time error of the file system (76 "Path not found", 70
  // "Permission denied", 61 "Disk full", ...) and shows nothing. The texts stay as they are.
  void DXF_Save_To_File(const std::string& Outputfile);

  // The entities. A value that is not a finite number raises run-time error 6 "Overflow" and
  // adds nothing. A body that cannot be kept (a full disk) raises the file system's error.
  // A LINE.
  void DXF_Draw_Line(std::string_view sLayer, float x1, float y1, float Z1, float x2, float y2, float Z2);
  // An ARC running counter-clockwise from StartAngle to EndAngle (degrees).
  void DXF_Draw_Arc(std::string_view sLayer, float xCenter, float yCenter, float zCenter, float Radius,
                    float StartAngle, float EndAngle);
  // A TEXT of the given height, turned by Angle degrees about its insertion point. Its room in
  // the extents is a generous box: every character as wide as the text is high, and a third of
  // the height below the base line for descenders.
  void DXF_Draw_Text(std::string_view sLayer, float x, float y, float Z, float Height, std::string_view Text,
                     float Angle);
  // A closed POLYLINE through (x1, y1), (x2, y1), (x2, y2), (x1, y2).
  void DXF_Draw_Rectangle(std::string_view sLayer, float x1, float y1, float Z1, float x2, float y2, float Z2);
  // Four LINEs: point 1 to 2, 2 to 3, 3 to 4 and 4 back to 1.
  void DXF_Draw_Polygon(std::string_view sLayer, float x1, float y1, float Z1, float x2, float y2, float Z2,
                        float x3, float y3, float Z3, float x4, float y4, float Z4);

private:
  // Drawers kept for a clock face and dimensioned drawings; the export draws none of them.
  void DXF_Draw_Hand(float angle, int16_t length);
  void DXF_AddDimensionBlock();
  void DXF_Draw_Circle(std::string_view layer, float x, float y, float z, float radius);
  void DXF_Draw_Dimension(std::string_view layer, float x13, float y13, float x14, float y14, float x10, float y10,
                          float x11, float y11, float angle, std::string_view text);
  void DXF_Draw_WidePolyline(std::string_view layer, float x1, float y1, float z1, float x2, float y2, float z2);
  void DXF_Draw_Leader(float x, float y, float angle, float length, std::string_view text);
  void DXF_Draw_ArrowHead(float angle, float x, float y);

  // The layer name as it goes into the file, declared in the LAYER table.
  std::string UseLayer(std::string_view layer);
  // The same in the file's code page, kept from the last entity drawn.
  const std::string& LayerBytes(std::string_view layer);
  // Appends one entity's text to the entities body; the second takes it in the file's form.
  void AppendBody(std::string_view text);
  void AppendBodyBytes(std::string_view bytes);
  // The text an entity is put together in, emptied; its memory is kept from entity to entity.
  std::string& NewEntity();
  // Widens the extents to hold a point.
  void Include(double x, double y, double z);

  // The box around every point drawn: low corner, high corner.
  struct Extents {
    bool any = false;
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
  };

  // Bytes of a file kept in a buffer of fixed size and, once that fills, in an unnamed temporary
  // file behind it (in the user's temporary folder; a write that fails there raises its error
  // described as that folder's: "the drawing's temporary file in ... could not be written: Disk
  // full").
  class Spool {
  public:
    Spool() = default;
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    ~Spool();
    // Makes room for `size` more bytes in the buffer, handing what it holds on to the file when
    // they would not fit.
    std::string& Room(size_t size);
    void Clear();
    // Every byte so far, piece by piece.
    void ForEachPiece(const std::function<void(std::string_view piece)>& take) const;
    // Every byte so far written to the end of the open file `fd`.
    void CopyTo(int fd) const;

  private:
    void Flush();
    // The bytes handed on to the file, from `at` on, piece by piece.
    void ReadFrom(long long at, const std::function<void(std::string_view piece)>& take) const;
    std::string buffer_;
    int fd_ = -1;
    std::string folder_;  // the folder of the file, for what its failures say
    long long written_ = 0;
  };

  float CentreX = 0;
  float CentreY = 0;
  // The entities body, as the file's bytes.
  Spool BodyText;
  std::string entity_;
  std::string BlockBody;
  int16_t BlockIndex = 0;
  std::string CurrentLayer;
  Extents extents_;

  // Layers named by entities beyond the three the table always declares, in order of first use.
  std::vector<std::string> extraLayers_;
  // The layer of the last entity and its name as written.
  bool haveLastLayer_ = false;
  std::string lastLayer_;
  std::string lastLayerBytes_;
};

// The number forms of the file, with "." as the decimal point whatever the locale.
namespace dxf {

// The shortest text of a single-precision value: at most seven significant digits, no trailing
// zeros, no point for whole values, a zero before the point, exponent form for very large or
// very small magnitudes: "0", "90", "12.5", "-3.048", "0.3333333", "1E+07", "1.5E-05".
std::string ShortForm(float value);
// The entity texts that the drawers append, as pure functions of their values.
std::string CircleText(std::string_view layer, float x, float y, float z, float radius);
std::string DimensionBlockText(int16_t n);
std::string DimensionText(std::string_view layer, int16_t n, float x13, float y13, float x14, float y14, float x10,
                          float y10, float x11, float y11, float angle, std::string_view text);
std::string WidePolylineText(std::string_view layer, float x1, float y1, float z1, float x2, float y2, float z2);

}  // namespace dxf

}  // namespace bym
