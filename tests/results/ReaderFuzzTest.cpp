// Every reader of the results core against mutated copies of files the solver wrote: bytes flipped,
// inserted and cut, lines dropped, doubled and swapped, numbers replaced by extreme ones, files cut
// short. A reader never crashes (the test build runs under the sanitizers); a file it refuses gets one
// message that names the file, and the model keeps what it held before the read. The settings and page
// files likewise: a refused one changes no setting, and what one that was read gives is saved and reads
// back the same. The number of cases per reader is PELLORA_FUZZ_CASES (300 by default), their seed moved
// on by PELLORA_FUZZ_SEED; scripts/fuzz-results runs many more.

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "drawing/PageFileObjects.h"
#include "drawing/SketchObjects.h"
#include "framework/LineFile.h"
#include "framework/RunningProgram.h"
#include "results/ContourSettingsFile.h"
#include "results/DataFileMesh.h"
#include "results/ElementGeometry.h"
#include "results/ResultFiles.h"
#include "results/ResultQuantities.h"
#include "results/ResultsMessages.h"
#include "results/ResultsTestSupport.h"
#include "support/FuzzCases.h"

using namespace pellora::test;

namespace {

int CasesPerReader() {
    return FuzzCaseCount();
}

// The seed of one reader's mutations: its own, moved on by PELLORA_FUZZ_SEED when that is set.
unsigned RunSeed(unsigned own) {
    // With the own seeds used here, 1 to 33, the large factor keeps two runs from sharing a seed:
    // own seed 11 stays 11 at a move of 0 and becomes 1000014 at a move of 1. Overflow merely
    // wraps, as the arithmetic is unsigned.
    return own + 1000003u * FuzzSeed(0u);
}

// Each line keeps its newline, so joining the pieces gives back the text byte for byte. A last
// line without one is kept as it is: "a\nbc" gives "a\n" and "bc". An empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size() - 1;
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

// One to four mutations of `text`, drawn from `random`.
std::string Mutate(const std::string& text, std::mt19937& random) {
    // The order matters: the first 14 entries, up to "256", can stand in for a number, and the
    // number mutation draws from indexes 0 to 13 only. The rest are openings of lines, used only
    // by the mutation that inserts a whole line. A new number token must go before " NODE 99999",
    // and that bound must be moved with it.
    static const char* const kTokens[] = {"0",
                                          "-1",
                                          "2147483647",
                                          "-2147483648",
                                          "99999999999",
                                          "1e308",
                                          "-1e308",
                                          "1e-320",
                                          "nan",
                                          "inf",
                                          "=",
                                          "====",
                                          "99",
                                          "256",
                                          " NODE 99999",
                                          " MATERIAL 300",
                                          " qBOUNDARY 5",
                                          " FLUX 2",
                                          " TIME 7",
                                          "Section 1 :",
                                          "in"};
    std::string out = text;
    std::uniform_int_distribution<int> count(1, 4);
    for (int n = count(random); n > 0; --n) {
        // An earlier round can leave nothing, and size() - 1 would then wrap to a huge index. One
        // space keeps the range of positions valid.
        if (out.empty()) out = " ";
        std::uniform_int_distribution<std::size_t> at(0, out.size() - 1);
        // Kinds 0 to 3 work on bytes, 4 on a number and 5 to 8 on whole lines, each as likely as
        // the others.
        const int kind = std::uniform_int_distribution<int>(0, 8)(random);
        if (kind == 0) {
            // Drawn as an int because the standard distribution does not allow char. The full
            // range brings in zero bytes and bytes above 127.
            out[at(random)] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        } else if (kind == 1) {
            // The literal has 20 characters, so index 20 is its terminating zero: a zero byte is
            // among what can be inserted.
            out.insert(at(random), 1,
                       "0123456789+-.eE= \t\r\n"[std::uniform_int_distribution<int>(0, 20)(random)]);
        } else if (kind == 2) {
            const std::size_t from = at(random);
            // erase stops at the end of the string, so a length that reaches past it is fine. Up
            // to 40 bytes can take line ends with them and so join two rows.
            out.erase(from, std::uniform_int_distribution<std::size_t>(1, 40)(random));
        } else if (kind == 3) {
            out.resize(at(random));  // cut short
        } else if (kind == 4) {
            // A number (or what stands where one is) replaced by an extreme token.
            std::size_t from = out.find_first_of("0123456789", at(random));
            // With no digit from here to the end the round is spent without a change, so a case
            // can also be the unmutated file.
            if (from == std::string::npos) continue;
            std::size_t to = out.find_first_of(" \t\r\n", from);
            if (to == std::string::npos) to = out.size();
            // The search may start inside a number, and then only its tail is replaced: in "12.5
            // 7" from position 1, "2.5" becomes "-1" and the text "1-1 7".
            out.replace(from, to - from, kTokens[std::uniform_int_distribution<std::size_t>(0, 13)(random)]);
        } else {
            std::vector<std::string> lines = SplitLines(out);
            if (lines.empty()) continue;
            std::uniform_int_distribution<std::size_t> line(0, lines.size() - 1);
            // The two draws are made in this order for the four line mutations, even where b goes
            // unused. They may be equal: a swap then changes nothing, and a doubled line follows
            // itself.
            const std::size_t a = line(random), b = line(random);
            if (kind == 5) {
                lines.erase(lines.begin() + static_cast<long>(a));
            } else if (kind == 6) {
                // The copy of line b goes in front of line a, which can be far from b, so rows
                // also turn up in the wrong section. insert allows its argument to be an element
                // of the same vector.
                lines.insert(lines.begin() + static_cast<long>(a), lines[b]);
            } else if (kind == 7) {
                // If the last line has no newline, moving it up joins it to the next one: "a\nb"
                // becomes "ba\n".
                std::swap(lines[a], lines[b]);
            } else {
                const char* token =
                    kTokens[std::uniform_int_distribution<std::size_t>(0, std::size(kTokens) - 1)(random)];
                lines.insert(lines.begin() + static_cast<long>(a), std::string(token) + "\r\n");
            }
            out.clear();
            for (const std::string& l : lines) out += l;
        }
    }
    return out;
}

// The values of a step that a refused file must leave as they were.
struct StepSnapshot {
    // These are copies, not references, since the reader under test works on the one shared model
    // and would change both sides of the comparison.
    std::vector<ContourNode> nodes;
    std::vector<NodeResults> results;
    std::vector<CoverNode> cover;
    std::vector<ContourFluxSection> sections;
    MeshWaterBalance balance{};
    std::vector<float> elapsed;

    // Of the steps only the elapsed times are taken. Elements, edges and settings are not part of
    // the snapshot, so tests that need them unchanged compare them on their own.
    static StepSnapshot Of(const ResultsModel& m) {
        StepSnapshot s;
        s.nodes.assign(m.nodes.begin(), m.nodes.end());
        s.results.assign(m.nodeResults.begin(), m.nodeResults.end());
        s.cover.assign(m.coverNodes.begin(), m.coverNodes.end());
        s.sections.assign(m.fluxSections.begin(), m.fluxSections.end());
        s.balance = m.waterBalance;
        for (const ResultStep& step : m.steps) s.elapsed.push_back(step.elapsedTime);
        return s;
    }
    // The arrays and the balance are compared as bytes, so a NaN that stayed in place counts as
    // unchanged and a zero that changed sign does not. The elapsed times are compared as floats.
    bool operator==(const StepSnapshot& o) const {
        auto same = [](const auto& a, const auto& b) {
            // The sizes are compared first so that memcmp stays within both arrays. Empty arrays
            // skip it, because data() may then be null, which memcmp does not allow even for a
            // length of zero.
            return a.size() == b.size() &&
                   (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
        };
        return same(nodes, o.nodes) && same(results, o.results) && same(cover, o.cover) &&
               same(sections, o.sections) && std::memcmp(&balance, &o.balance, sizeof balance) == 0 &&
               elapsed == o.elapsed;
    }
};

// Looks for a NaN or an infinity that got through an accepted read, such as from the tokens "nan"
// and "inf", or from "1e308", which is beyond the range of a float. It covers the node values
// only, not fluxes or element vectors.
bool AllFinite(const ResultsModel& m) {
    for (const NodeResults& r : m.nodeResults)
        for (float w : r.words)
            if (!std::isfinite(w)) return false;
    for (const ContourNode& n : m.nodes)
        if (!std::isfinite(n.totalHead) || !std::isfinite(n.temperature) ||
            !std::isfinite(n.gasConcentration))
            return false;
    return true;
}

// Each test starts from a freshly solved problem opened at one step. The files are mutated in
// place in the test's folder, while the results go into the shared model, so what one accepted
// case loads is the starting state of the next.
class ReaderFuzzTest : public ResultsTest {
protected:
    // The balance file has to be extended before the problem is opened, so that opening already
    // reads the added rows. The messages of opening are cleared last, to keep them out of the
    // first case.
    void SetUp() override {
        ResultsTest::SetUp();
        problem_ = LinearFieldProblem(folder, true);
        ASSERT_FALSE(problem_.empty());
        // Climate rows for the water-balance reader, which the linear field has none of.
        std::string balance = folder.Read("linear-transient.QEF03");
        const std::string row =
            "    7  +1.0E+00 +2.0E+00 +3.0E+00 +4.0E+00 +5.0E+00 +6.0E+00 +7.0E+00 +8.0E+00 +9.0E+00 "
            "+1.0E+01\r\n";
        const std::string rule = std::string(155, '=') + "\r\n";
        std::size_t at = balance.find(rule);
        ASSERT_NE(at, std::string::npos);
        balance.insert(at + rule.size(), row + row);
        // The search goes on behind the first rule, or it would find that one again. Two rows now
        // follow the first rule and one the second.
        at = balance.find(rule, at + rule.size());
        ASSERT_NE(at, std::string::npos);
        balance.insert(at + rule.size(), row);
        folder.Write("linear-transient.QEF03", balance);
        ASSERT_EQ(OpenProblem(problem_, {StepEntry(3, 10800.0f)}), 1);
        Sink().Clear();
    }

    // Mutates `file` of the problem PELLORA_FUZZ_CASES times; `read` reads it and returns its result.
    // Returns the number of cases refused.
    template <class Read>
    int Fuzz(const std::string& file, unsigned seed, Read read) {
        // Each case mutates this intact text, not the result of the case before, so damage does
        // not pile up.
        const std::string good = folder.Read(file);
        EXPECT_FALSE(good.empty()) << file;
        // One generator serves the whole loop, so case k depends on the draws of the cases before
        // it. To repeat a case, run again with the same seed and at least k + 1 cases.
        std::mt19937 random(RunSeed(seed));
        int refused = 0;
        const int cases = CasesPerReader();
        for (int k = 0; k < cases; ++k) {
            const std::string text = Mutate(good, random);
            folder.Write(file, text);
            Sink().Clear();
            // Taken anew for each case, because an accepted file changes the model: a refusal must
            // keep what the last accepted read left, not what SetUp loaded.
            const StepSnapshot before = StepSnapshot::Of(TheResultsModel());
            const int result = read();
            if (result == 0) {
                ++refused;
                EXPECT_EQ(StepSnapshot::Of(TheResultsModel()), before) << file << " case " << k;
                const std::vector<std::string> shown = Shown();
                EXPECT_FALSE(shown.empty()) << file << " case " << k;
                // EXPECT_FALSE does not end the function, so back() needs its own guard against an
                // empty list.
                if (!shown.empty()) {
                    EXPECT_NE(shown.back().find(folder.File(file)), std::string::npos) << shown.back();
                }
            } else {
                EXPECT_TRUE(AllFinite(TheResultsModel())) << file << " case " << k;
                // The streamed text is evaluated only when the expectation fails, and then there
                // is a message for front() to return.
                EXPECT_TRUE(Shown().empty()) << file << " case " << k << ": " << Shown().front();
            }
            // This also catches expectations that failed inside `read`. The loop is left by break
            // rather than return so that the intact file is still put back below.
            if (HasFailure()) {
                folder.Write("failing-case", text);
                ADD_FAILURE() << "the failing input: " << folder.File("failing-case");
                break;
            }
        }
        // Later readers in the same test need the intact file, as some of them load other files of
        // the problem along with their own.
        folder.Write(file, good);
        std::printf("%s: %d cases, %d refused\n", file.c_str(), cases, refused);
        return refused;
    }

    // What a save of the settings writes now.
    std::string Saved() {
        // The text of a save is how the tests compare settings: two states count as equal when
        // they save to the same bytes. The file is truncated each time, so a shorter save leaves
        // no tail of a longer one.
        const std::string path = folder.File("saved.qn3");
        const int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
        EXPECT_GE(file, 0);
        EXPECT_EQ(WriteContourFile(file), 1);
        EXPECT_EQ(WriteLine(file, "clearbuf"), 1);
        ::close(file);
        return folder.Read("saved.qn3");
    }
    int ReadSettings(const std::string& name, PageFileReadMode mode) {
        bool opened = false;
        return ReadContourFileAt(folder.File(name), mode, opened);
    }

    // Mutates the settings or page file `good` PELLORA_FUZZ_CASES times and reads each copy as `name` in
    // `mode`, over the settings `base` gives. A refused file leaves what a save writes as it was, after a
    // message. What a file that was read gives is saved, and opened again as the program opens a problem
    // with its own file (that file, then a page file after it) it gives the same save. Returns the number
    // of cases refused.
    int FuzzSettings(const std::string& name, const std::string& good, PageFileReadMode mode,
                     const std::string& base, unsigned seed) {
        std::mt19937 random(RunSeed(seed));
        int refused = 0;
        const int cases = CasesPerReader();
        folder.Write("base.qn3", base);
        // A copy taken before the first case. readFromBase assigns it back to the live settings,
        // so a reference would restore nothing.
        const PageSettings page = ThePageSettings();
        // The page and the sketch objects are reset before the read, so nothing of the case before
        // can survive in them and make up for something the file lacks.
        const auto readFromBase = [&](const std::string& own) {
            ThePageSettings() = page;
            TheObjectSections().ResetObjects(ThePageSettings());
            return ReadSettings(own, PageFileReadMode::ContourView);
        };
        for (int k = 0; k < cases; ++k) {
            const std::string text = Mutate(good, random);
            EXPECT_EQ(readFromBase("base.qn3"), 1);
            // Saved after the base was read, as this is the state a refused file has to leave
            // alone.
            const std::string before = Saved();
            folder.Write(name, text);
            Sink().Clear();
            if (ReadSettings(name, mode) == 0) {
                ++refused;
                EXPECT_FALSE(Shown().empty()) << name << " case " << k;
                EXPECT_EQ(Saved(), before)
                    << name << " case " << k << ": a refused file changed the settings";
            } else {
                EXPECT_TRUE(Shown().empty()) << name << " case " << k << ": " << Shown().front();
                const std::string read = Saved();
                folder.Write("again.qn3", read);
                Sink().Clear();
                // Starts from the reset state, not from the settings just saved, so the saved file
                // itself has to bring back what the mutated one gave. It is read in ContourView
                // mode whatever `mode` is, because a save writes that kind of file.
                EXPECT_EQ(readFromBase("again.qn3"), 1)
                    << name << " case " << k << ": what was saved does not "
                    << "read back " << ::testing::PrintToString(Shown());
                // A problem with its own file reads the page file after it.
                if (mode != PageFileReadMode::ContourView) {
                    // `name` still holds the mutated text. Reading it on top of its own saved
                    // settings must add nothing, which the comparison below checks: an object
                    // taken in twice would show up in the save.
                    EXPECT_EQ(ReadSettings(name, PageFileReadMode::PageAndObjectsAppend), 1)
                        << name << " case " << k << ": " << ::testing::PrintToString(Shown());
                }
                EXPECT_EQ(Saved(), read) << name << " case " << k << ": opened again, the settings differ";
            }
            if (HasFailure()) {
                folder.Write("failing-case", text);
                ADD_FAILURE() << "the failing input: " << folder.File("failing-case");
                break;
            }
        }
        std::printf("%s: %d cases, %d refused\n", name.c_str(), cases, refused);
        return refused;
    }

    int LoadStep(unsigned flags) {
        // -1 stands for no loaded step, so each case begins alike whatever the last one left. Step
        // 0 is the only one there is, since SetUp opens the problem with a single entry.
        TheResultsModel().loadedStep = -1;
        return LoadStepResults(0, flags);
    }

    std::string problem_;
};

}  // namespace

TEST_F(ReaderFuzzTest, StepFileReadersRefuseGarbledFilesCleanly) {
    struct Reader {
        const char* file;
        unsigned flag;
    };
    // Each reader is called with the flag of its own file alone, and the mutated file is that same
    // one.
    const Reader readers[] = {{"linear-transient.qh03", kHeadFileFlag},
                              {"linear-transient.qv03", kVelocityFileFlag},
                              {"linear-transient.qm03", kMaterialPropertyFileFlag},
                              {"linear-transient.qf03", kFluxFileFlag},
                              {"linear-transient.qcf03", kCoverFluxFileFlag},
                              {"linear-transient.QEF03", kWaterBalanceFileFlag}};
    unsigned seed = 1;
    for (const Reader& r : readers) {
        const int refused = Fuzz(r.file, seed++, [&] { return LoadStep(r.flag); });
        // Without a single refusal the checks on refused files would never have run, and the test
        // would pass without having shown anything about them.
        EXPECT_GT(refused, 0) << r.file;
    }
}

TEST_F(ReaderFuzzTest, TheVectorAndInformationReadersRefuseGarbledFilesCleanly) {
    ResultsModel& m = TheResultsModel();
    const std::string velocity = folder.File("linear-transient.qv03");
    Fuzz("linear-transient.qv03", 11, [&] {
        // The snapshot in Fuzz does not hold the elements, so their magnitudes are kept here for
        // the comparison after a refusal.
        std::vector<float> before;
        for (const ContourElement& e : m.elements) before.push_back(e.vectorMagnitude);
        const int file = ::open(velocity.c_str(), O_RDONLY);
        LineReaderState state;
        DataFileLineSource lines(file, state);
        const int result = ReadVelocityVectors(lines);
        ReadLine(file, "clearbuf", 0, state);
        ::close(file);
        if (!result) {
            // This reader is called directly on the line source, so the test shows the failure
            // itself. Fuzz expects a message with the path after each refusal.
            lines.ShowFailure(MainWindowOwner(), kCannotReadVelocityFileMessage, velocity);
            for (std::size_t k = 0; k < before.size(); ++k)
                EXPECT_EQ(m.elements[k].vectorMagnitude, before[k]);
        }
        for (const ContourElement& e : m.elements) EXPECT_TRUE(std::isfinite(e.vectorDirection));
        return result;
    });
    for (const char* file : {"linear-transient.qv03", "linear-transient.qm03"}) {
        Fuzz(file, 12, [&] {
            // Emptied before each load, so that a refused one can be seen to leave no partly
            // filled window behind.
            m.infoFirst = m.infoLast = -1;
            const int result = LoadElementInfoWindow(1);
            if (!result) {
                EXPECT_EQ(m.infoFirst, -1);
            }
            return result;
        });
    }
}

TEST_F(ReaderFuzzTest, TheDataFileReadersRefuseGarbledFilesCleanly) {
    ResultsModel& m = TheResultsModel();
    const std::string path = problem_;
    Fuzz("linear-transient.qnd", 21, [&] {
        // Counted per case, because an accepted file replaces the mesh that the next refusal has
        // to keep.
        const std::size_t nodes = m.nodes.Count(), elements = m.elements.Count(), edges = m.edges.Count();
        const int file = ::open(path.c_str(), O_RDONLY);
        LineReaderState state;
        DataFileLineSource lines(file, state);
        const int result = ReadDataFileMesh(lines, path);
        ReadLine(file, "clearbuf", 0, state);
        ::close(file);
        if (!result) {
            lines.ShowFailure(MainWindowOwner(), kCannotReadFileMessage, path);
            EXPECT_EQ(m.nodes.Count(), nodes);
            EXPECT_EQ(m.elements.Count(), elements);
            EXPECT_EQ(m.edges.Count(), edges);
            return 0;
        }
        // What was read is a mesh that every later reader may index.
        EXPECT_EQ(m.nodeResults.Count(), m.nodes.Count());
        for (const ContourElement& e : m.elements) {
            for (std::int32_t node : e.nodes) {
                // Node numbers count from 1, so the count itself is a valid number. The cast turns
                // a negative number into a huge one, which fails the check.
                EXPECT_LE(static_cast<std::size_t>(node), m.nodes.Count());
            }
        }
        for (std::size_t k = 0; k < m.edges.Count(); ++k) {
            EXPECT_LT(m.edges[k].node1, m.edges[k].node2);
            EXPECT_LE(static_cast<std::size_t>(m.edges[k].node2), m.nodes.Count());
        }
        EXPECT_EQ(m.fluxSegments.size(), m.fluxSections.Count());
        // The step's files and the geometry on the odd mesh: refused or read, never out of bounds.
        m.loadedStep = -1;
        // The result is ignored, as files of the solved mesh may rightly be refused against a
        // mutated one. The point is that the calls return.
        LoadStepResults(0, kAllResultFiles);
        BuildGaussRegionOutlines();
        // Three slots at most, which keeps the cost of a case bounded.
        for (int slot = 0; slot < static_cast<int>(m.elements.Count()) && slot < 3; ++slot) {
            m.infoFirst = m.infoLast = -1;
            LoadElementInfoWindow(slot);
        }
        for (std::size_t n = 1; n <= m.nodes.Count(); ++n)
            for (std::int32_t code : {6, 8, 12, 17, 154}) {
                float out = 0.0f;
                EXPECT_EQ(GetResultValue(m.nodes, m.nodeResults, code, static_cast<long>(n), out), 1);
            }
        // The calls above may have shown refusals of their own, while Fuzz expects no message
        // after a result of 1.
        Sink().Clear();
        return 1;
    });
    // Fuzz has put the data file back, but the model still holds the last mutated mesh that was
    // accepted. Opening the problem again gives the next reader a sound start.
    ASSERT_EQ(OpenProblem(problem_, {StepEntry(3, 10800.0f)}), 1);
    Fuzz("linear-transient.qnd", 22, [&] {
        const std::size_t steps = m.timeSteps.Count();
        const std::int32_t kind = m.analysisKind;
        // Takes no path: the file is the one named by the model's dataFilePath, which opening the
        // problem has set.
        const int result = ReadTimeStepList();
        if (!result) {
            EXPECT_EQ(m.timeSteps.Count(), steps);
            EXPECT_EQ(m.analysisKind, kind);
        } else {
            for (const ContourTimeStep& step : m.timeSteps) EXPECT_TRUE(std::isfinite(step.elapsedTime));
        }
        return result;
    });
}

TEST_F(ReaderFuzzTest, TheSettingsAndPageFileReadersRefuseGarbledFilesCleanly) {
    // Settings with every kind of section: the view, contours, labels, hidden materials, flow paths,
    // this program's sketch objects and a picture whose file is missing.
    ResultsModel& m = TheResultsModel();
    m.contour.contourCount = 7;
    m.contour.increment = 0.75f;
    m.fluxLabels.SetCount(1);
    m.fluxLabels[0] = {1, 1, 0.5f};
    m.flowPaths.SetCount(2);
    m.flowPaths[0] = {1.0f, 2.0f, 1};
    m.flowPaths[1] = {3.0f, -1.5f, 1};
    if (m.materials.Count() > 0) m.materials[0].hidden = 1;
    SketchObjects& objects = TheSketchObjects();
    SketchLine line;
    line.number = 1;
    line.x2 = line.y2 = 4.0f;
    objects.lines = {line};
    SketchText text;
    text.number = 1;
    text.text = "Remarks\r\nsecond line";
    objects.texts = {text};
    PictureNode picture;
    picture.path = folder.File("gone.bmp");
    picture.relativePath = "gone.bmp";
    picture.kind = PictureKind::Bitmap;
    picture.placed = 1;
    picture.x2 = picture.y2 = 1.0f;
    objects.pictures.insert(objects.pictures.begin(), picture);
    const std::string settings = Saved();
    // Makes sure the picture reached the saved text, or the mutations could never touch its
    // section.
    ASSERT_NE(settings.find("gone.bmp"), std::string::npos);

    // Read as binary so that the line ends reach the mutations unchanged.
    std::ifstream in(std::string(PELLORA_FIXTURES) + "/page/every-section.qn2", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty());
    // The saved settings are both the text to mutate and the base that each case starts from. The
    // two page file runs below use the same base, so a page is read over settings that already
    // hold objects.
    EXPECT_GT(FuzzSettings("fuzz.qn3", settings, PageFileReadMode::ContourView, settings, 31), 0);
    EXPECT_GT(FuzzSettings("fuzz.qn2", page, PageFileReadMode::PageAndObjectsAppend, settings, 32), 0);
    EXPECT_GT(FuzzSettings("fuzz.qn2", page, PageFileReadMode::Full, settings, 33), 0);
}
