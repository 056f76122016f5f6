/*
 * Turns a seed into a repeatable script of key presses, idle passes and close requests. The
 * generator runs the program's model alongside: it looks at the screen the model shows, draws
 * something to do there, feeds the step to the model and looks again. Keys may first gather in an
 * open group, so decisions are taken from a view of the model with that group already applied. All
 * randomness comes from one engine, so adding or dropping a draw changes what is generated after
 * it for the same seed.
 */
#include "soak/soak_script.h"

#include "editor/editor_keys.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>

namespace sprite::soak {

namespace {

using keys::kDown;
using keys::kEnter;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;
const KeyString kBackspace = keys::character(keys::Backspace);

// Control characters without a line-editing function: the line editor drops them.
constexpr std::string_view kIdleControls = "\x01\x04\x07\x0c\x0f\x10\x11\x13\x14\x16\x17\x18\x19\x1a\x1e\x1f\x7f";

// The names typed into the save dialogs, by kind. The fixtures they aim at are made by
// RunDirectory; where one is missing (no immutable flag here) the name meets whatever is
// there, and the model judges it the same way.
const std::vector<std::string> kGoodNames = {
    "a.bas",          "SPRITE.BAS",
    "pic1.bas",       "x",
    "lpt1",           "my sprite.txt",
    "sub/in.bas",     "sub\\back.bas",
    "  padded.bas  ", "\"quoted name.bas\"",
    ".hidden",        "UPPER",
    "name.",          "notes.txt",
    "sub/old.bas",    "real.bas",
    "\"  spaced  \"", "~tilde",
    "a-b_c.d",        "1",
};
const std::vector<std::string> kQuoteAndCommaNames = {
    "\"a,b.bas\"", "a,b.bas", "\"x\"y", "ab\"c.bas", "\"unterminated.bas", "\"\"",
    ",",           "x,",      " , ",    "\"q\" , ",  "\"ok.bas\"  ",       "\"trail.bas \"",
};
const std::vector<std::string> kMissingPlaceNames = {
    "nodir/x.bas", "sub/nodir/x.bas", "real.bas/x.bas", "nodir\\y.bas", "dangling.bas",
};
const std::vector<std::string> kDirectoryNames = {"sub", "sub/", ".", "..", "sub\\", "frozendir", "sub/.", "./"};
const std::vector<std::string> kUnwritableNames = {
    "/dev/full", "locked.bas", "frozen.bas", "frozendir/old.bas", "frozendir/new.bas",
};
const std::vector<std::string> kWildcardNames = {"*.bas", "a?.bas", "[ab].bas", "pic*", "?",
                                                 "a|b",   "<x>",    "a;b",      "a=b",  "a+b"};
const std::vector<std::string> kDeviceNames = {
    "lpt1:", "LPT1:out", "com1:", "SCRN:", "c:pic.bas", "kybd:x", "Pipe:", "lpt3:x.bas", "con:", "cons:",
};
const std::vector<std::string> kOtherNames = {
    "caf\xe9.bas", "\x80", "\xff.bas", "a.b.bas", "...", "x..y", "/dev/null", "link.bas", "sub/../up.bas",
};
const std::vector<std::string> kAnswers = {"y",     "Y",   "n",      "N",  "c", "",   "yes",  " y ",
                                           "\"y\"", "y,n", "\"n\"x", "no", "C", "n ", "\"N\""};

// The model holds one sprite and knows the editor's keys of old with undo, redo and the
// tools; the keys of a set, the shapes, the mark and the zoom are left to the editor's
// property tests, and the soak never types them.
bool modelKnows(const KeyString& key)
{
    // Keys that are no editor command pass. The comparison relies on the order of EditorCommand:
    // whatever is declared after ShiftRight is kept out, so a command inserted before it would be
    // typed at the model.
    const std::optional<EditorCommand> command = commandOfKey(key);
    return !command || *command <= EditorCommand::ShiftRight;
}

std::vector<KeyString> knownToTheModel(std::vector<KeyString> keys)
{
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const KeyString& key) { return !modelKnows(key); }),
               keys.end());
    return keys;
}

// Filtered here once because sizeChooser pushes a pick from this list directly, without the
// modelKnows check that randomKey makes.
const std::vector<KeyString> kExtendedKeys = knownToTheModel({
    keys::extended(keys::F1),
    keys::extended(keys::F10),
    keys::extended(keys::Home),
    keys::extended(keys::End),
    keys::extended(keys::PageUp),
    keys::extended(keys::PageDown),
    keys::extended(keys::Insert),
    keys::extended(keys::Delete),
    keys::extended(keys::Centre),
    keys::extended(keys::F12),
    kUp,
    kDown,
    kLeft,
    kRight,
    keys::extended(keys::CtrlLeft),
    keys::extended(keys::CtrlRight),
    keys::extended(keys::CtrlEnd),
    // The editor's mirrors, shifts and second redo key.
    keys::kMirrorLeftRight,
    keys::kMirrorTopBottom,
    keys::kShiftUp,
    keys::kShiftDown,
    keys::kRedoShifted,
});
const std::vector<KeyString> kLineEditKeys = {
    kLeft,
    kRight,
    keys::extended(keys::Home),
    keys::extended(keys::End),
    keys::extended(keys::Insert),
    keys::extended(keys::Delete),
    keys::extended(keys::CtrlLeft),
    keys::extended(keys::CtrlRight),
    keys::character(keys::Tab),
    kBackspace,
    keys::character(keys::CtrlR),
    keys::character(keys::CtrlK),
    keys::character(keys::CtrlN),
    keys::character(keys::CtrlB),
    keys::character(keys::CtrlF),
    keys::character(keys::CtrlBackslash),
    keys::character(keys::CtrlRightBracket),
    keys::character(keys::LineFeed),
};

class Generator {
public:
    Generator(std::uint64_t seed, const Tree& fixtures)
        : m_rng(seed)
        , m_model(fixtures)
    {
    }

    Script run()
    {
        // The weights add up to 100, so 30 of 100 scripts are short, 50 middling and 20 long.
        const std::size_t kind = weighted({30, 50, 20});
        m_budget = static_cast<std::size_t>(kind == 0   ? between(20, 150)
                                            : kind == 1 ? between(150, 800)
                                                        : between(800, 3000));
        // The budget is a point to stop at, not a hard limit: it is looked at between screen
        // actions, and one typed line can add many steps. A push that only fills the open group
        // adds no step yet, but the group closes after at most eight keys, so the count moves on.
        while (m_steps.size() < m_budget && !view().ended()) {
            switch (view().screen()) {
            case Screen::ModeMenu: modeMenu(); break;
            case Screen::TitleScreen: titleScreen(); break;
            case Screen::SizeChooser: sizeChooser(); break;
            case Screen::Editor: editor(); break;
            case Screen::SaveQuestion: saveQuestion(); break;
            case Screen::QuickSaveName:
            case Screen::FinalSaveName: nameEntry(); break;
            case Screen::FinalScreen:
            case Screen::BreakWait: anyKeyScreen(); break;
            case Screen::Ended: break;
            }
        }
        // The view may have ended because of keys still waiting in the group. Without this flush
        // those keys would be missing from the script and m_model would not have ended yet.
        flushGroup();
        // Steps after the program's end must never be taken.
        if (m_model.ended() && chance(0.3)) {
            // Appended directly instead of through addStep, so the model handed out with the
            // script stays as it was when the program ended.
            for (int i = between(1, 4); i > 0; --i)
                m_steps.push_back(Step{{randomKey()}, false});
        }
        return Script{m_steps, m_model};
    }

private:
    // --- randomness
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    std::size_t weighted(std::initializer_list<double> weights)
    {
        // The result is an index, drawn in proportion to its weight; the weights need not add up
        // to 100. With {90, 6, 0.5} index 0 comes up in 90 of 96.5 draws.
        return std::discrete_distribution<std::size_t>(weights)(m_rng);
    }
    template <class T>
    const T& pickFrom(const std::vector<T>& items)
    {
        // Both ends of between are included, hence the - 1. The list must not be empty, since the
        // range would then run from 0 to -1; pickName checks m_names before it picks from it.
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

    // --- steps
    // The model as the program will be once the open typed-ahead group is taken.
    const ProgramModel& view()
    {
        if (m_group.keys.empty())
            return m_model;
        // The copy is made on demand and kept until push or flushGroup drops it. The returned
        // reference may point into it, so it must not be held across a push; nameEntry copies the
        // model for that reason.
        if (!m_view) {
            m_view = m_model;
            m_view->feed(m_group);
        }
        return *m_view;
    }

    void push(const KeyString& key)
    {
        // One more key makes the cached view stale, whichever way the key is taken below.
        m_view.reset();
        // Room above zero means that a group is open. With a room of 2, the opening key is
        // followed by two more, and the second of them closes a group of three.
        if (m_groupRoom > 0) {
            m_group.keys.push_back(key);
            if (--m_groupRoom == 0)
                flushGroup();
            return;
        }
        if (chance(0.03)) {
            // Typed ahead: this key and up to seven more arrive at one wait.
            m_group.keys = {key};
            m_groupRoom = between(1, 7);
            return;
        }
        addStep(Step{{key}, false});
    }
    void push(const std::vector<KeyString>& keys)
    {
        // The keys go through the single push one by one, so a typed-ahead group can start or end
        // in the middle of a line and can run on into the next screen.
        for (const KeyString& key : keys)
            push(key);
    }
    void addStep(Step step)
    {
        // An idle pass or a close must come after the keys typed before it, so an open group is
        // closed first, even when it has room left.
        flushGroup();
        m_model.feed(step);
        m_steps.push_back(std::move(step));
    }
    void flushGroup()
    {
        m_view.reset();
        m_groupRoom = 0;
        if (m_group.keys.empty())
            return;
        // A moved-from vector has no promised content, and view() tells an open group by its keys,
        // so m_group is set to a fresh step before anything else looks at it.
        Step group = std::move(m_group);
        m_group = Step{};
        m_model.feed(group);
        m_steps.push_back(std::move(group));
    }
    void idle() { addStep(Step{}); }
    void close() { addStep(Step{{}, true}); }

    KeyString randomKey()
    {
        // Draws again until the model knows the key, so the odds in anyKey shift slightly towards
        // the kinds that are not turned down.
        for (;;)
            if (KeyString key = anyKey(); modelKnows(key))
                return key;
    }
    KeyString anyKey()
    {
        // The weights are percentages here. The three character ranges leave out codes 0 and 127.
        switch (weighted({50, 15, 10, 5, 10, 10})) {
        case 0: return keys::character(static_cast<unsigned char>(between(32, 126)));
        case 1: return pickFrom(kExtendedKeys);
        case 2: return keys::character(static_cast<unsigned char>(between(1, 31)));
        case 3: return keys::character(static_cast<unsigned char>(between(128, 255)));
        case 4: return kEnter;
        default: return kEsc;
        }
    }

    // --- screens
    void modeMenu()
    {
        switch (weighted({85, 8, 5, 0.5})) {
        case 0: push(chance(0.5) ? "1" : "2"); break;
        case 1: push(randomKey()); break;
        case 2: idle(); break;
        default: close(); break;
        }
    }

    void titleScreen()
    {
        switch (weighted({90, 6, 0.5})) {
        case 0: push(randomKey()); break;
        case 1: idle(); break;
        default: close(); break;
        }
        // A random key in the chooser can be an Enter that does not clear the goal there, so the
        // goal is dropped here and the next chooser draws its own.
        m_targetWidth.reset();
    }

    void sizeChooser()
    {
        // The width doubles as the sign that a goal is set; the height and the overshoot mean
        // something only while it holds a value.
        if (!m_targetWidth) {
            // Mostly small sprites, sometimes any size, and now and then far past the
            // largest, which the chooser's clamps must hold back.
            const std::size_t kind = weighted({60, 30, 10});
            m_targetWidth = kind == 0 ? between(2, 12) : kind == 1 ? between(2, 55) : between(56, 70);
            m_targetHeight = kind == 0 ? between(2, 8) : kind == 1 ? between(2, 22) : between(23, 30);
            // A goal of 60 by 25 gives 5 + 3 = 8 further presses, to be spent once the chooser
            // stands at 55 by 22.
            m_overshoot = std::max(0, *m_targetWidth - 55) + std::max(0, m_targetHeight - 22);
        }
        switch (weighted({3, 0.2, 4, 5, 88})) {
        case 0: idle(); return;
        case 1: close(); return;
        case 2: push(chance(0.5) ? randomKey() : pickFrom(kExtendedKeys)); return;
        case 3: push(pickFrom(std::vector<KeyString>{kUp, kDown, kLeft, kRight})); return;
        default: break;
        }
        // Read afresh on each call, so a detour by one of the random keys above is corrected on
        // the next call, whichever way it moved the size.
        const int width = view().chooserWidth();
        const int height = view().chooserHeight();
        // The goal is cut to the limits before comparing. With a raw goal of 60 the width would
        // stay short of it at 55, a key would be needed forever and Enter would not be reached.
        const int wantWidth = std::min(*m_targetWidth, 55);
        const int wantHeight = std::min(m_targetHeight, 22);
        std::vector<KeyString> needed;
        if (width < wantWidth)
            needed.push_back(kRight);
        if (width > wantWidth)
            needed.push_back(kLeft);
        if (height < wantHeight)
            needed.push_back(kDown);
        if (height > wantHeight)
            needed.push_back(kUp);
        if (needed.empty() && m_overshoot > 0) {
            --m_overshoot;
            needed.push_back(*m_targetWidth > 55 ? kRight : kDown);
        }
        if (needed.empty()) {
            push(kEnter);
            m_targetWidth.reset();
        } else {
            // Picking among the needed directions mixes steps in width and height, instead of
            // finishing one side before the other.
            push(pickFrom(needed));
        }
    }

    void editor()
    {
        static const std::vector<KeyString> editorKeys = {"]",   "[",    "}", "{", kUp,  kDown,
                                                          kLeft, kRight, " ", "s", kEsc, "S"};
        // The first twelve weights belong to editorKeys by position, such as 18 for the space at
        // index 8; the last four choose the cases of the switch below. A key added to the list
        // needs its weight at the same place, or the cases shift.
        const std::size_t choice = weighted({12, 8, 6, 5, 9, 9, 9, 9, 18, 4, 0.6, 0.5, 3, 2, 0.2, 1.5});
        if (choice < editorKeys.size()) {
            push(editorKeys[choice]);
            return;
        }
        switch (choice - editorKeys.size()) {
        case 0: push(randomKey()); break;
        case 1: idle(); break;
        case 2: close(); break; // asks the save question
        default: {
            // A run of one key, far past an edge or a colour's end.
            static const std::vector<KeyString> burstKeys = {kRight, kLeft, kUp, kDown, "}", "{", " ", "]", "["};
            const KeyString key = pickFrom(burstKeys);
            for (int i = between(10, 60); i > 0; --i)
                push(key);
        }
        }
    }

    // Something other than a plain answer; false when the entry goes on as usual.
    bool lineInterruption()
    {
        // The interruption is already pushed when this returns true. The caller must then type
        // nothing more, because a break may have left the question; the main loop looks at the
        // screen again.
        switch (weighted({0.5, 0.15, 1, 2, 96.35})) {
        case 0: push(keys::character(keys::CtrlC)); return true; // break: the run stops
        case 1: push(keys::extended(keys::CtrlBreak)); return true;
        case 2: close(); return true; // ignored while a question waits
        case 3: idle(); return true;
        default: return false;
        }
    }

    void saveQuestion()
    {
        if (lineInterruption())
            return;
        // There are fifteen answers and sixteen weights, matched by position. The last index, 15,
        // lies past the list and types random text instead.
        const std::size_t choice = weighted({22, 8, 5, 2, 15, 10, 4, 4, 3, 3, 2, 3, 3, 2, 2, 4});
        typeLine(choice < kAnswers.size() ? kAnswers[choice] : randomText(1, 6));
    }

    void nameEntry()
    {
        if (lineInterruption())
            return;
        const std::string name = pickName();
        std::vector<KeyString> keys = lineKeys(name);
        // Played on a copy, so that the real model is not fed with keys that may yet be replaced.
        // The whole key list is tried, not just the name, because editing keys and dropped
        // characters can turn a harmless name into another one.
        ProgramModel trial = view();
        for (const KeyString& key : keys)
            trial.feed(Step{{key}, false});
        if (trial.sawUnsafeName()) {
            // The editing noise made a name that would leave the run directory.
            keys = {kEsc};
            for (char c : std::string("safe.bas"))
                keys.push_back(KeyString(1, c));
            keys.push_back(kEnter);
        }
        push(keys);
        // The name as picked is remembered, even if other keys were typed for it. Picking it again
        // leads to repeated saves under one name, and its keys go through the trial anew.
        m_names.push_back(name);
    }

    void anyKeyScreen()
    {
        switch (weighted({80, 10, 10})) {
        case 0: push(randomKey()); break;
        case 1: close(); break;
        default: idle(); break;
        }
    }

    // --- typed lines
    std::string randomText(int shortest, int longest)
    {
        static const std::string characters =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-_~!#$%&'()\"*?:;<>=+[]{}|@^`";
        std::string text;
        for (int i = between(shortest, longest); i > 0; --i)
            text += characters[static_cast<std::size_t>(between(0, static_cast<int>(characters.size()) - 1))];
        return text;
    }

    std::string pickName()
    {
        switch (weighted({35, 10, 5, 5, 8, 5, 5, 8, 4, 4, 3, 4, 6})) {
        case 0: return chance(0.7) ? pickFrom(kGoodNames) : randomText(1, 8).append(chance(0.5) ? ".bas" : "");
        // Before the first name has been typed there is nothing to repeat, so a good name stands
        // in.
        case 1: return m_names.empty() ? pickFrom(kGoodNames) : pickFrom(m_names);
        case 2: {
            // Longer than a line may be: the editor keeps the first 255 characters.
            // Some of them fail, so the long name is shown with its error message.
            const std::size_t kind = weighted({30, 25, 25, 10, 10});
            std::string name = kind == 3 ? "nodir/" : "";
            // Kind 0 makes 300 letters and ".bas", 304 characters, so the ending is cut off; kind
            // 1 makes 254 and just fits; kind 2 fills the line with exactly 255. Kind 3 has 6 +
            // 255 = 261 and loses its last six, and kind 4 is a full line with one wildcard in it.
            for (int i = kind == 0 ? 300 : kind == 1 ? 250 : 255; i > 0; --i)
                name += static_cast<char>('a' + between(0, 25));
            if (kind == 0 || kind == 1)
                name += ".bas";
            if (kind == 4)
                name[static_cast<std::size_t>(between(0, 254))] = '*';
            return name;
        }
        case 3: {
            std::string name = pickFrom(kGoodNames);
            for (int i = between(1, 3); i > 0; --i) {
                const char c = chance(0.2) ? '\t'
                                           : kIdleControls[static_cast<std::size_t>(
                                                 between(0, static_cast<int>(kIdleControls.size()) - 1))];
                // The position may equal the size, which appends. The range is taken anew each
                // time because the name has grown by one.
                name.insert(static_cast<std::size_t>(between(0, static_cast<int>(name.size()))), 1, c);
            }
            return name;
        }
        case 4: return pickFrom(kQuoteAndCommaNames);
        case 5: return pickFrom(kMissingPlaceNames);
        case 6: return pickFrom(kDirectoryNames);
        case 7: return pickFrom(kUnwritableNames);
        case 8: return pickFrom(kWildcardNames);
        case 9: return pickFrom(kDeviceNames);
        case 10: return pickFrom(kOtherNames);
        case 11: return randomText(1, 20);
        default: return "";
        }
    }

    // The keys that type the text into a line input and enter it, with now and then
    // some editing on the way that the model follows key by key.
    std::vector<KeyString> lineKeys(const std::string& text)
    {
        std::vector<KeyString> keys;
        auto typeText = [&](const std::string& t) {
            for (char c : t)
                keys.push_back(KeyString(1, c));
        };
        // Text typed for nothing and then wiped, so the line should be empty again when the real
        // text starts. The next block does the same by going Home and deleting to the end.
        if (chance(0.08)) {
            typeText(randomText(1, 10));
            keys.push_back(chance(0.5) ? kEsc : keys::character(keys::CtrlU));
        }
        if (chance(0.04)) {
            typeText(randomText(1, 10));
            keys.push_back(keys::extended(keys::Home));
            keys.push_back(chance(0.5) ? keys::extended(keys::CtrlEnd) : keys::character(keys::CtrlE));
        }
        for (char c : text) {
            keys.push_back(KeyString(1, c));
            if (chance(0.01))
                keys.push_back(KeyString(
                    1,
                    kIdleControls[static_cast<std::size_t>(between(0, static_cast<int>(kIdleControls.size()) - 1))]));
            if (chance(0.01)) {
                // The pair cancels out while the line has room for the x.
                keys.push_back("x");
                keys.push_back(kBackspace);
            }
            if (chance(0.005))
                keys.push_back(pickFrom(std::vector<KeyString>{kUp, kDown, keys::extended(keys::F1)}));
        }
        if (chance(0.06)) {
            // Nothing undoes these keys, so the entered line can differ from the text. That is why
            // nameEntry tries the keys on the model before it pushes them.
            for (int i = between(1, 8); i > 0; --i)
                keys.push_back(chance(0.7) ? pickFrom(kLineEditKeys) : KeyString(1, randomText(1, 1)[0]));
        }
        if (chance(0.03))
            keys.push_back(keys::character(keys::LineFeed));
        // Enter closes each list of keys, so a line is entered unless one of the keys before it
        // has already ended the entry.
        keys.push_back(kEnter);
        return keys;
    }

    void typeLine(const std::string& text) { push(lineKeys(text)); }

    std::mt19937_64 m_rng;
    ProgramModel m_model;
    // The model with m_group applied, or empty when it has to be made again.
    std::optional<ProgramModel> m_view;
    std::vector<Step> m_steps;
    Step m_group;
    // How many more keys the open group takes; 0 when no group is open.
    int m_groupRoom = 0;
    std::size_t m_budget = 0;
    std::vector<std::string> m_names;
    std::optional<int> m_targetWidth;
    int m_targetHeight = 2;
    // Presses still to be made against the chooser's limits before Enter.
    int m_overshoot = 0;
};

} // namespace

Script generateScript(std::uint64_t seed, const Tree& fixtures) { return Generator(seed, fixtures).run(); }

} // namespace sprite::soak
