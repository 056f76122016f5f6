/*
 * Plays a generated script against the real program and compares the outcome with the model's.
 * runSeed() creates the run directory, has a script generated for its tree and calls runScript(),
 * which loads all steps into a SoakDevice and runs the editor on it. Before each wait the device
 * calls back, and the saves that the model places in finished steps are checked against the disk.
 * At the end the exit status and step count must match the model too. The first file mismatch is
 * kept in the report, and an empty failure means agreement.
 */
#include "soak/soak_runner.h"

#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace sprite::soak {

// Goes up at the start of each seed and at each wait. Relaxed order is enough for a plain count
// that publishes no other data.
std::atomic<std::uint64_t> g_progress{0};

namespace {

// The scripted device with a look at the run directory before each wait: by then the
// program has done everything the earlier steps asked for.
class SoakDevice : public ScriptedDevice {
public:
    std::function<void(std::size_t stepsTaken)> beforeWait;

    std::size_t stepsTaken() const { return m_stepsTaken; }

    void waitForEvents(int timeoutMs) override
    {
        g_progress.fetch_add(1, std::memory_order_relaxed);
        // Called with the number of finished waits, before the next step is delivered.
        if (beforeWait)
            beforeWait(m_stepsTaken);
        ScriptedDevice::waitForEvents(timeoutMs);
        // Not reached when the base class throws, so a wait that delivered nothing is not counted.
        ++m_stepsTaken;
    }

private:
    std::size_t m_stepsTaken = 0;
};

void load(ScriptedDevice& device, const Step& step)
{
    if (step.close) {
        if (!step.keys.empty())
            throw std::logic_error("soak: a close request travels alone");
        device.requestClose();
        return;
    }
    // No keys is an idle wait, one key a key typed alone, more keys typed ahead together.
    device.typeAhead(step.keys);
}

// Used for both the real run and the model, and the two texts are compared. As the step count is
// part of the text, the right exit status after the wrong step is a mismatch as well.
std::string endingText(const std::optional<int>& status, std::size_t steps)
{
    if (!status)
        return "waiting for a key after all " + std::to_string(steps) + " steps";
    return "exit status " + std::to_string(*status) + " after step " + std::to_string(steps);
}

} // namespace

RunReport runScript(const Script& script, RunDirectory& directory)
{
    RunReport report;
    report.steps = script.steps.size();
    const ProgramModel& model = script.model;
    if (model.sawUnsafeName())
        report.failure = "the script names a file outside the run directory (a fault of the soak)";

    // Must be read before the program runs, since files without a save are held to this state.
    TreeExpectation expectation(readDiskTree(directory.path()));
    const std::vector<SaveEvent>& saves = model.saves();
    std::size_t applied = 0;
    bool recoveryApplied = false;
    // Steps are numbered from 0, so a save in step 3 is due once 4 steps are taken. The saves are
    // in step order, and applied moves forward only, so each is applied once. With nothing newly
    // due the directory is not read, unless always is set.
    auto check = [&](std::size_t stepsTaken, bool always) {
        bool any = always;
        while (applied < saves.size() && saves[applied].step < stepsTaken) {
            expectation.apply(saves[applied++]);
            any = true;
        }
        if (model.recovered() && !recoveryApplied && model.recoveredAtStep() < stepsTaken) {
            expectation.expectRecovery(*model.recovered());
            recoveryApplied = true;
            any = true;
        }
        // After the first mismatch no further check runs, so a later one cannot hide where the
        // trouble began.
        if (!any || !report.failure.empty())
            return;
        const std::string problem = expectation.verify(directory.path());
        if (!problem.empty())
            report.failure = "files after step " + std::to_string(stepsTaken) + ": " + problem;
    };

    SoakDevice device;
    for (const Step& step : script.steps)
        load(device, step);
    device.beforeWait = [&](std::size_t stepsTaken) { check(stepsTaken, false); };

    std::optional<int> status;
    std::string thrown;
    {
        // The inner scope destroys the console before the last check of the files.
        Console console(device);
        try {
            // Stays empty when ScriptEnded is thrown, which stands for a program still waiting
            // when the steps ran out. That is no failure in itself.
            status = runSpriteEditor(console);
        } catch (const ScriptEnded&) {
        } catch (const std::exception& error) {
            thrown = error.what();
        } catch (...) {
            thrown = "an exception of unknown type";
        }
    }
    // The largest value makes all remaining saves due, those of the last step included, and always
    // forces a comparison even for a script without saves.
    check(std::numeric_limits<std::size_t>::max(), true);

    const std::optional<int> expectedStatus = model.ended() ? std::optional<int>(model.exitStatus()) : std::nullopt;
    const std::string expected = endingText(expectedStatus, model.stepsTaken());
    report.ending = endingText(status, device.stepsTaken());
    // An exception replaces an earlier file mismatch in the report, while a wrong ending is
    // reported only if nothing else failed.
    if (!thrown.empty())
        report.failure = "the program threw " + thrown + " (" + std::to_string(device.stepsTaken()) + " steps taken)";
    else if (report.ending != expected && report.failure.empty())
        report.failure = "the run ended with " + report.ending + "; the model says " + expected + " (on the " +
                         screenName(model.screen()) + ")";
    report.savesChecked = expectation.savesChecked();
    report.failedSavesChecked = expectation.failedSavesChecked();
    return report;
}

RunReport runSeed(std::uint64_t seed, bool listScript)
{
    g_progress.fetch_add(1, std::memory_order_relaxed);
    // Comes before the script, which is generated for its tree, and lives until the run has been
    // checked.
    RunDirectory directory;
    const Script script = generateScript(seed, directory.tree());
    if (listScript)
        std::printf("%s\n", describeScript(script, 0).c_str());
    RunReport report = runScript(script, directory);
    if (!report.failure.empty())
        report.failure += "\nthe script's last steps:\n" + describeScript(script, 60);
    return report;
}

std::string describeScript(const Script& script, std::size_t count)
{
    const std::vector<Step>& steps = script.steps;
    // A count of 0 means all steps. With 200 steps and a count of 60 the list starts at 140, and
    // steps keep their index in the whole script.
    const std::size_t first = count == 0 || steps.size() <= count ? 0 : steps.size() - count;
    std::string text;
    std::size_t onLine = 0;
    for (std::size_t i = first; i < steps.size(); ++i) {
        const std::string item = std::to_string(i) + ":" + describeStep(steps[i]);
        if (onLine + item.size() > 100) {
            text += '\n';
            onLine = 0;
        }
        text += (onLine > 0 ? " " : "  ") + item;
        onLine += item.size() + 1;
    }
    // Lists all saves, also those from steps that the count has cut off.
    for (const SaveEvent& save : script.model.saves()) {
        text += "\n  save at step " + std::to_string(save.step) + " as \"" + describeText(save.name) + "\": ";
        text += save.verdict.result == SaveVerdict::Written
                    ? "written" + (save.verdict.landing ? " to " + *save.verdict.landing : std::string(" to a device"))
                    : std::string("refused");
    }
    return text;
}

} // namespace sprite::soak
