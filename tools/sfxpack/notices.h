// Notes and warnings on standard error: one line each, naming the file they
// are about ("sfxpack: warning: SETUP.EXE: ..."). Quiet leaves them out;
// errors are not notices and always go out.
#pragma once
#include <ostream>
#include <sstream>
#include <string>

class Notices {
public:
    Notices(std::ostream& err, bool quiet) : err_(err), quiet_(quiet) {}

    void note(const std::string& file, const std::string& text) { line("note", file, text); }
    void warning(const std::string& file, const std::string& text) { line("warning", file, text); }

    // Where code that writes whole notice lines itself writes them: nowhere when quiet.
    std::ostream& stream() { return quiet_ ? discarded_ : err_; }

private:
    void line(const char* kind, const std::string& file, const std::string& text) {
        if (!quiet_) err_ << "sfxpack: " << kind << ": " << file << ": " << text << "\n";
    }

    std::ostream& err_;
    bool quiet_;
    std::ostringstream discarded_;
};
