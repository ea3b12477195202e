#pragma once
// The sketch objects that annotate the page: texts (plain, or project labels made afresh when drawn),
// lines with optional arrowheads, circles and arcs; and the pictures, in one list from the back to the
// front, in which one entry stands for the model drawing itself. Each program holds one set
// (TheSketchObjects); its page file keeps them, and objects read from the other program's file are
// that program's: shown under their own view switch, never changed or written back here.
//
// A table's record number is its position + 1; 0 marks a free slot that the creating tools reuse.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DynText.h"
#include "drawing/PageFileModes.h"
#include "platform/core/LogFont.h"

struct SketchText {
    ObjectOwner owner = ObjectOwner::Define;
    std::uint8_t flag = 1;
    int number = 0;
    float x = 0.0f;  // model units: the text's reference point
    float y = 0.0f;
    float size = 0.0f;  // points
    // The font; its height is recomputed whenever the text is drawn or measured. Escapement and
    // orientation both hold the angle in tenths of a degree (0 horizontal, anything else vertical).
    pellora::LogFont font{};
    DynTextKind kind = DynTextKind::Plain;
    std::unique_ptr<CDynText> dynText;  // the generator of a project label; null for plain text
    std::string text;                   // the lines joined by CR LF
    std::uint8_t selected = 0;

    SketchText() = default;
    SketchText(const SketchText& other);
    SketchText& operator=(const SketchText& other);
    SketchText(SketchText&&) = default;
    SketchText& operator=(SketchText&&) = default;

    // The text as it is drawn: a label's generated text, else the text.
    std::string DisplayText() const;
};

struct SketchLine {
    ObjectOwner owner = ObjectOwner::Define;
    std::uint8_t flag = 1;
    int number = 0;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    int thickness = 1;           // 1 thin, 2 thick
    std::uint8_t arrowEnd2 = 0;  // an arrowhead at (x2, y2)
    std::uint8_t arrowEnd1 = 0;  // an arrowhead at (x1, y1)
    std::uint8_t selected = 0;
};

struct SketchCircle {
    ObjectOwner owner = ObjectOwner::Define;
    std::uint8_t flag = 1;
    int number = 0;
    float cx = 0.0f;  // the centre
    float cy = 0.0f;
    float px = 0.0f;  // a point on the circle
    float py = 0.0f;
    std::uint8_t selected = 0;
};

// Counter-clockwise from the first end to the second, around the centre; the radius is the first
// end's distance.
struct SketchArc {
    ObjectOwner owner = ObjectOwner::Define;
    std::uint8_t flag = 1;
    int number = 0;
    float cx = 0.0f;
    float cy = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    std::uint8_t selected = 0;
};

// The kind of a picture, and of a file by its extension.
enum class PictureKind : int {
    Unsupported = 0,
    PlaceableMetafile = 1,  // "WMF"
    EnhancedMetafile = 2,   // "EMF"
    Bitmap = 3,             // "BMP"
    ObjectsLayer = 4,       // the model drawing's place in the list
    Dxf = 5,                // "DXF", converted to an enhanced metafile when loaded
};

// The kind of a file by its extension (any case); Unsupported for any other.
PictureKind PictureKindFromExtension(const std::string& path);

struct PictureNode {
    ObjectOwner owner = ObjectOwner::Define;
    std::uint8_t flag = 1;
    float x1 = 0.0f;  // the picture's rectangle, model units, corners in any order
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    PictureKind kind = PictureKind::Unsupported;
    std::shared_ptr<const void> image;  // what the picture loader made of the file; none until loaded
    std::uint8_t selected = 0;
    std::uint8_t placed = 1;
    std::string path;          // absolute; for the objects layer the text "PELLORA Objects"
    std::string relativePath;  // as the page file gave it, kept for a picture whose file is not found
    bool found = false;        // the file was found where the page file said, or beside the data file
};

struct SketchObjects {
    std::vector<SketchText> texts;
    std::vector<SketchLine> lines;
    std::vector<SketchCircle> circles;
    std::vector<SketchArc> arcs;
    std::vector<PictureNode> pictures;  // from the back to the front; one ObjectsLayer entry

    SketchObjects();
};

// The program's sketch objects.
SketchObjects& TheSketchObjects();

// Empties the four tables and the picture list, which then holds only the objects layer.
void ResetSketchObjects(SketchObjects& objects);

// The position of the objects layer in the picture list.
std::size_t ObjectsLayerPosition(const SketchObjects& objects);

// What a program does with a picture that its page file names, once the reader has looked for the
// file: load its image (and, when the file was not found, ask the user for it). The pictures code
// installs it. Without it the entries are kept as the file gave them, unloaded, so that they are
// written back unchanged.
enum class PictureLoadResult {
    Keep,  // add the entry to the list
    Drop,  // leave it out and read on
    Fail,  // the file cannot be read (a picture of a kind that cannot be loaded)
};
struct PictureHooks {
    std::function<PictureLoadResult(PictureNode& node)> loadReadPicture;
};
PictureHooks& ThePictureHooks();
