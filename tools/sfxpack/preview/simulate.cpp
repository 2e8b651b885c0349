#include "tools/sfxpack/preview/simulate.h"

#include <fstream>

#include "driver/boxes.h"
#include "driver/messages.h"
#include "driver/reset.h"
#include "driver/switches.h"
#include "platform/sim/sim.h"
#include "platform/upcalls.h"

#include "tools/sfxpack/preview/extractor_child.h"

namespace {

constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_ESC = 0x011B;
// Boxes waiting for a key after the create question get at most this many.
constexpr int MAX_EXTRA_KEYS = 6;

ScreenShot take_screen(const std::string& name) {
    ScreenShot shot;
    shot.name = name;
    for (int row = 0; row < SHOT_ROWS; ++row)
        for (int column = 0; column < SHOT_COLUMNS; ++column) shot.cells.push_back(sim_cell(column, row));
    return shot;
}

bool error_box_shown() { return (sim_cell(ERROR_BOX_RECT.x, ERROR_BOX_RECT.y) & 0xFF) == 0xC9; }

// Where no program of the installer's draws any more, what happens there,
// in grey on black from the cursor's row down, as a program would write it.
void write_note(const std::vector<std::string>& lines) {
    constexpr uint16_t GREY_ON_BLACK = 0x0700;
    int row = sim_cursor().row;
    for (const std::string& line : lines) {
        if (row >= SHOT_ROWS) break;
        for (int column = 0; column < SHOT_COLUMNS && column < static_cast<int>(line.size()); ++column)
            sim_set_cell(column, row, GREY_ON_BLACK | static_cast<uint8_t>(line[static_cast<size_t>(column)]));
        ++row;
    }
}

// Follows the run: which screen is which comes from where the installer
// waits. Pauses keep the latest screen; it is shown when the next step shows
// that the pause was the one held before it. The second pause is the
// opening screen's (the title bar).
class Watcher {
public:
    // `destination`: typed in the dialog, or "" to take its first text.
    explicit Watcher(std::string destination) : destination_(std::move(destination)) {}

    void on_wait(SimWait what, uint16_t ms) {
        // With /S (or /Y) a box or a question the switches answer stays a
        // while and waits for no key.
        if (what == SIM_WAIT_PAUSE && ms == UNATTENDED_BOX_MS) {
            emit_opening();
            shots_.push_back(take_screen(error_box_shown() ? "error" : "question"));
            have_pause_ = false;
            return;
        }
        if (what == SIM_WAIT_PAUSE) {
            if (pauses_ == 2) emit_opening();
            last_pause_ = take_screen("");
            have_pause_ = true;
            ++pauses_;
            return;
        }
        ++key_waits_;
        if (key_waits_ == 1) {
            emit_opening();
            shots_.push_back(take_screen("dialog"));
            // The path is typed first and shown in the field; Enter follows at the next wait.
            for (char c : destination_) sim_push_key(static_cast<uint8_t>(c));
            if (destination_.empty()) sim_push_key(KEY_ENTER);
            if (destination_.empty()) ++key_waits_;
        } else if (key_waits_ == 2) {
            shots_.push_back(take_screen("typed"));
            sim_push_key(KEY_ENTER);
        } else if (key_waits_ == 3) {
            shots_.push_back(take_screen("create"));
            sim_push_key(static_cast<uint8_t>(g_yes_keys[g_language]));
            have_pause_ = false;
        } else if (key_waits_ - 3 <= MAX_EXTRA_KEYS) {
            shots_.push_back(take_screen("error"));
            sim_push_key(key_waits_ % 2 ? KEY_ENTER : KEY_ESC);
        }
    }

    // The payload starts: the screen held last is the extracting message.
    void payload_starts() { emit_pause("extracting"); }
    void payload_ends() { shots_.push_back(take_screen("output")); }
    // The setup program starts: the screen held last is its message. Its
    // own screens would follow; the preview says what runs there.
    void setup_starts(const std::vector<std::string>& note) {
        emit_pause("setup");
        write_note(note);
        shots_.push_back(take_screen("setup-runs"));
        setup_ran_ = true;
    }

    // The installer has ended: unless a setup program's screen is the last,
    // the screen DOS's prompt comes back to, with what happens there.
    std::vector<ScreenShot> finish(int status) {
        if (!setup_ran_) {
            write_note({"(sfxpack preview) The installer has ended with exit status " + std::to_string(status) + ".",
                        "DOS shows its prompt here."});
            shots_.push_back(take_screen("end"));
        }
        return std::move(shots_);
    }

private:
    void emit_opening() {
        if (opening_shown_) return;
        emit_pause("opening");
        opening_shown_ = true;
    }

    void emit_pause(const char* name) {
        if (!have_pause_) return;
        last_pause_.name = name;
        shots_.push_back(last_pause_);
        have_pause_ = false;
    }

    std::vector<ScreenShot> shots_;
    ScreenShot last_pause_;
    bool have_pause_ = false;
    bool opening_shown_ = false;
    bool setup_ran_ = false;
    int pauses_ = 0;
    int key_waits_ = 0;
    std::string destination_;
};

std::string dos_join(const std::string& dir, const std::string& name) {
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

// Where the payload is written, from C:\ as the current directory: /D's
// path (as DOS takes it: without a trailing backslash but a root's), else
// with /S the current directory, else the one the dialog gets typed.
std::string destination_of(const Switches& s) {
    std::string dir = s.destination;
    if (dir.empty()) return s.flags & SWITCH_UNATTENDED ? "C:\\" : PREVIEW_DESTINATION;
    if (dir.size() < 2 || dir[1] != ':') dir = (dir[0] == '\\' ? "C:" : "C:\\") + dir;
    while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    return dir;
}

}  // namespace

std::vector<ScreenShot> simulate_installation(const SimulationSettings& settings, std::string& console,
                                              int& status) {
    // A second run in one process starts as the first.
    sim_reset();
    installer_reset();
    sim_set_adapter(settings.monochrome ? SIM_MDA : SIM_VGA);
    sim_set_country(settings.country);
    {
        std::ofstream out(sim_host_path("C:\\SETUP.EXE"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(settings.package.data()),
                  static_cast<std::streamsize>(settings.package.size()));
    }
    sim_set_command_tail(settings.command_tail.c_str());
    Switches switches;
    parse_switches(settings.command_tail.c_str(), &switches);
    const std::string destination = destination_of(switches);
    Watcher watcher(switches.destination[0] ? "" : PREVIEW_DESTINATION);
    sim_on_wait([&](SimWait what, uint16_t ms) { watcher.on_wait(what, ms); });

    const std::string payload_path = dos_join(destination, settings.payload_name);
    sim_register_program(payload_path.c_str(), [&](const std::string&) -> uint8_t {
        watcher.payload_starts();
        uint8_t status = settings.run_extractor ? run_extractor_code(payload_path.c_str()) : 0;
        watcher.payload_ends();
        return status;
    });
    if (settings.has_setup) {
        std::string upper = settings.setup_name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool batch = upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".BAT") == 0;
        const std::vector<std::string> note = {
            "(sfxpack preview) Here the setup program starts:",
            "  " + dos_join(destination, upper) + (batch ? ", through COMSPEC" : ""),
            "Its own screens would follow; the preview does not run it.",
        };
        auto setup = [&, note](const std::string&) -> uint8_t {
            watcher.setup_starts(note);
            return 0;
        };
        sim_register_program(dos_join(destination, upper).c_str(), setup);
        sim_register_program("Z:\\COMMAND.COM", setup);
    }
    std::string own_path = "C:\\SETUP.EXE";
    char* argv[2] = {&own_path[0], nullptr};
    status = sim_run([&] { installer_main(1, argv); });
    sim_on_wait(nullptr);
    console = sim_console();
    return watcher.finish(status);
}
