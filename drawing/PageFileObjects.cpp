/*
 * Connects page-file reading and writing with the sketch objects, custom strings and axes. A read
 * works on the live data: BeginRead copies what is held, ReadSection makes its changes, and
 * EndRead drops the copies or puts them back. They have to be called in that order, with the
 * settings record alive throughout. TheObjectSections hands out the installed implementation, or
 * the built-in one when none is installed.
 */
#include "drawing/PageFileObjects.h"

#include <utility>

#include "drawing/Axes.h"
#include "drawing/CustomStrings.h"
#include "drawing/SketchSections.h"
#include "framework/DataFileLines.h"
#include "platform/core/Assert.h"

namespace {

std::shared_ptr<PageFileObjectSections>& InstalledSections() {
    static std::shared_ptr<PageFileObjectSections> sections;
    return sections;
}

}  // namespace

void SketchObjectSections::BeginRead(PageFileReadMode mode, ObjectOwner owner, PageSettings& settings) {
    settings_ = &settings;
    objectsBefore_ = std::make_unique<SketchObjects>(objects_);
    stringsBefore_ = std::make_unique<CCustomStrings>(strings_);
    axesBefore_ = settings.axes;
}

int SketchObjectSections::ReadSection(DataFileLineSource& lines, const std::string& line,
                                      PageFileReadMode mode, float version, ObjectOwner owner) {
    PELLORA_ASSERT(settings_ != nullptr, "object sections read outside BeginRead and EndRead");
    const SketchSectionRead read{objects_, settings_->axes, settings_->font.font, mode, version, owner};
    return ReadSketchSection(lines, line, read, strings_);
}

// Puts back only what BeginRead saved, so a call without one changes no objects, strings or axes.
void SketchObjectSections::EndRead(bool succeeded) {
    if (!succeeded) {
        if (objectsBefore_) objects_ = std::move(*objectsBefore_);
        if (stringsBefore_) strings_ = *stringsBefore_;
        if (settings_ && axesBefore_) settings_->axes = *axesBefore_;
    }
    // Cleared on success too, so that a section read before the next BeginRead trips the
    // assertion.
    settings_ = nullptr;
    objectsBefore_.reset();
    stringsBefore_.reset();
    axesBefore_.reset();
}

int SketchObjectSections::ResetObjects(PageSettings& settings) {
    ResetSketchObjects(objects_);
    ResetAxes(settings.axes);
    return 1;
}

int SketchObjectSections::WriteSections(int file, const PageSettings& settings) {
    // The chain stops at the first section that fails, so the file may be left with the earlier
    // ones only.
    const bool ok = WriteAxesSection(file, settings.axes) && WriteSketchTextSection(file, objects_) &&
                    WriteSketchLineSection(file, objects_) && WriteSketchCircleSection(file, objects_) &&
                    WriteSketchArcSection(file, objects_) && WritePictureSection(file, objects_) &&
                    WriteCustomStringsSection(file, strings_);
    return ok ? 1 : 0;
}

// Ask again after InstallObjectSections: a reference returned earlier still names the previous
// sections, which may be gone by then.
PageFileObjectSections& TheObjectSections() {
    static SketchObjectSections own(TheSketchObjects(), TheCustomStrings());
    std::shared_ptr<PageFileObjectSections>& installed = InstalledSections();
    return installed ? *installed : own;
}

// A null pointer brings the built-in sections back.
void InstallObjectSections(std::shared_ptr<PageFileObjectSections> sections) {
    InstalledSections() = std::move(sections);
}
