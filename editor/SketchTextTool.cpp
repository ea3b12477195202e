/*
 * Holds the shared state of the sketch tools and turns their clicks and dialog edits into changes
 * of the sketch objects. Placing a text or clicking a shape passes that state to the drawing
 * functions, and FinishEdit runs only when an object was really added or changed. Modifying a text
 * borrows the shared template and page font for the dialog, copies the outcome into the record,
 * and then restores or resets what it borrowed.
 */
#include "editor/SketchTextTool.h"

#include <memory>
#include <new>
#include <string>

#include "drawing/PageSettings.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

void FinishEdit() {
    // The result of the commit is ignored, so the edit stands whatever it returns.
    SetModelModified();
    (void)TheUndoRedo().Commit(0);
}

}  // namespace

SketchTextTemplate& TheSketchTextTemplate() {
    static SketchTextTemplate text;
    return text;
}

SketchLineStyle& TheSketchLineStyle() {
    static SketchLineStyle style;
    return style;
}

SketchToolClicks& TheSketchToolClicks() {
    static SketchToolClicks clicks;
    return clicks;
}

void ResetSketchTextTemplate() {
    // Assigns into the existing object, so references handed out earlier stay valid and see the
    // fresh template.
    TheSketchTextTemplate() = SketchTextTemplate{};
}

int PlaceDefineSketchText(double x, double y, const CDynText* object) {
    const int placed = PlaceTemplateText(TheSketchTextTemplate(), ThePageSettings().sketchTextFont,
                                         TheSketchObjects(), x, y, object);
    // Index 0 is a placed text too; only negative results skip the undo point.
    if (placed >= 0) FinishEdit();
    return placed;
}

ModifyTextResult ModifyDefineSketchText(int index, const std::function<void()>& runDialog) {
    // Records are reached through the table and index each time, because a reference to one could
    // dangle if the table changes during the dialog.
    std::vector<SketchText>& texts = TheSketchObjects().texts;
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return ModifyTextResult::NoText;
    const std::size_t at = static_cast<std::size_t>(index);
    if (texts[at].number == 0) return ModifyTextResult::NoText;
    SketchTextTemplate& tmpl = TheSketchTextTemplate();
    pellora::LogFont& font = ThePageSettings().sketchTextFont;
    const bool label = texts[at].kind != DynTextKind::Plain && texts[at].dynText;
    // Number and generator identify the picked text, so that a different record at the same index
    // is recognised after the dialog.
    const int number = texts[at].number;
    CDynText* const generator = texts[at].dynText.get();
    // A label is edited through its own generator; the template of the next plain text comes back.
    const SketchTextTemplate keptTemplate = tmpl;
    const pellora::LogFont keptFont = font;
    try {
        // This copy can run out of memory, so it comes before the font, size and kind are
        // overwritten and a failure can simply return.
        if (!label) tmpl.text = texts[at].text;
    } catch (const std::bad_alloc&) {
        return ModifyTextResult::NoRoom;
    }
    font = texts[at].font;
    tmpl.size = texts[at].size;
    tmpl.kind = texts[at].kind;
    tmpl.object = generator;
    // An empty function skips the dialog, and the template is stored straight back.
    if (runDialog) runDialog();
    ModifyTextResult result = ModifyTextResult::Modified;
    // The objects may have been read again while the dialog was open: only the picked text changes.
    if (at >= texts.size() || texts[at].number != number || texts[at].dynText.get() != generator) {
        result = ModifyTextResult::NoText;
    } else {
        SketchText& text = texts[at];
        try {
            // The text is copied before the other fields, so a failure leaves the record
            // unchanged.
            if (!label) text.text = tmpl.text;
            text.owner = ObjectOwner::Define;
            text.flag = tmpl.flag;
            text.font = font;
            text.size = tmpl.size;
        } catch (const std::bad_alloc&) {
            result = ModifyTextResult::NoRoom;
        }
    }
    // Runs after failures too. A plain text leaves its edited text, size and font as the start for
    // the next one; clearing the object keeps the template from pointing at a generator it does
    // not own.
    if (label) {
        tmpl = keptTemplate;
        font = keptFont;
    } else {
        tmpl.kind = DynTextKind::Plain;
        tmpl.object = nullptr;
    }
    if (result == ModifyTextResult::Modified) FinishEdit();
    return result;
}

int SketchLineToolClick(double x, double y) {
    // This tool receives one point only, so it serves as both the raw and the snapped position.
    const SketchClick click{{x, y}, {x, y}};
    const SketchClickResult result =
        SketchLineClick(TheSketchToolClicks(), TheSketchLineStyle(), TheSketchObjects(), click);
    if (result == SketchClickResult::NoRoom) return 0;
    // A click that only sets the first point returns 1 without an undo point.
    if (result == SketchClickResult::ObjectAdded) FinishEdit();
    return 1;
}

namespace {

// Circles and arcs take several clicks; those before the last succeed without marking the model
// modified.
int FinishShapeClick(SketchClickResult result) {
    if (result == SketchClickResult::NoRoom) return 0;
    if (result == SketchClickResult::ObjectAdded) FinishEdit();
    return 1;
}

}  // namespace

int SketchCircleToolClick(double rawX, double rawY, double x, double y) {
    return FinishShapeClick(
        SketchCircleClick(TheSketchToolClicks(), TheSketchObjects(), {{rawX, rawY}, {x, y}}));
}

int SketchArcToolClick(double rawX, double rawY, double x, double y) {
    return FinishShapeClick(
        SketchArcClick(TheSketchToolClicks(), TheSketchObjects(), {{rawX, rawY}, {x, y}}));
}

CDynTextProjID& TheSketchProjectLabel() {
    static std::unique_ptr<CDynTextProjID> label;
    // Built once and never replaced, so the returned reference lasts for the rest of the run.
    if (!label) label = std::make_unique<CDynTextProjID>();
    return *label;
}
