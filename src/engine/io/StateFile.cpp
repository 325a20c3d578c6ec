/*
 * Loads, sets aside and rewrites one JSON file, refusing to overwrite what it could not use. Load
 * either returns the parsed object, hands a bad file to KeepAside or sets keepOff_. The reader
 * then calls Problem for each value it drops, and EndRead moves the file away if there were any.
 * Save goes through MaySave, which holds writes back while keepOff_ is set, and passes the text to
 * FileWriter.
 */
#include "engine/io/StateFile.h"

#include "engine/core/Log.h"
#include "engine/io/FileWriter.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

StateFile::StateFile(fs::path path, std::string owner, std::size_t limit)
    : path_(std::move(path)), owner_(std::move(owner)), limit_(limit) {}

std::optional<nlohmann::ordered_json> StateFile::Load() {
    problems_ = 0;
    FileWriter::SettleCurrent(); // a write of it may be on its way
    AtomicFile::ReadResult r = AtomicFile::ReadFile(path_, limit_);
    switch (r.status) {
    case AtomicFile::ReadStatus::Missing: return std::nullopt;
    case AtomicFile::ReadStatus::NotAFile:
    case AtomicFile::ReadStatus::TooLarge:
        // The file stays where it is, so this flag is all that stops the next Save from replacing
        // it.
        keepOff_ = true;
        Log::Error(owner_ + ": " + path_.string() + " " + r.reason + "; starting without it, and it is not saved over");
        return std::nullopt;
    case AtomicFile::ReadStatus::Unreadable:
        KeepAside("cannot be read", AtomicFile::Aside::Damaged);
        return std::nullopt;
    case AtomicFile::ReadStatus::Ok: break;
    }
    // The false turns exceptions off: bad text comes back as a discarded value, tested below.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(r.text, nullptr, false);
    if (root.is_discarded()) {
        KeepAside("is not valid JSON", AtomicFile::Aside::Damaged);
        return std::nullopt;
    }
    if (!root.is_object()) {
        KeepAside("is not a JSON object", AtomicFile::Aside::Damaged);
        return std::nullopt;
    }
    return root;
}

void StateFile::Problem(const std::string& what) {
    ++problems_;
    Log::Warning(owner_ + ": " + path_.string() + ": " + what);
}

// Relies on the count since the last Load, so call it after the last Problem and before the first
// Save.
fs::path StateFile::EndRead() {
    if (problems_ == 0) return {};
    return KeepAside("holds " + std::to_string(problems_) + (problems_ == 1 ? " value" : " values") +
                         " that will not be written back",
                     AtomicFile::Aside::DroppedValues);
}

fs::path StateFile::KeepAside(const std::string& why, AtomicFile::Aside kind) {
    // Otherwise a queued write could put the file back at path_ just after it was moved.
    FileWriter::SettleCurrent(); // a write of it may be on its way
    fs::path aside = AtomicFile::MoveAside(path_, why, kind);
    if (aside.empty()) {
        keepOff_ = true;
        Log::Error(owner_ + ": " + path_.string() + " " + why +
                   " and could not be moved aside; it is not saved over until it is moved away");
    } else {
        const std::string line =
            owner_ + ": " + path_.string() + " " + why + "; kept as " + aside.string() + ", starting without it";
        if (kind == AtomicFile::Aside::Damaged)
            Log::Error(line);
        else
            Log::Warning(line);
    }
    return aside;
}

bool StateFile::MaySave() {
    if (!keepOff_) return true;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as in
    // the way.
    if (!fs::exists(fs::symlink_status(path_, ec))) {
        keepOff_ = false;
        return true;
    }
    Log::Error(owner_ + ": not saving over " + path_.string() + ", which could not be read or moved aside");
    return false;
}

bool StateFile::Save(std::string text, Done done) {
    auto refused = [&] {
        if (done) done(false);
        return false;
    };
    if (!MaySave()) return refused();
    if (fs::path dir = path_.parent_path(); !dir.empty() && !AtomicFile::EnsureDir(dir)) return refused();
    FileWriter::Done report;
    if (done)
        report = [alive = std::weak_ptr<bool>(alive_), done = std::move(done)](bool saved) {
            if (alive.lock()) done(saved);
        };
    return FileWriter::WriteOrQueue(path_, std::move(text), std::move(report));
}

bool StateFile::SafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given because the set ends in a NUL, which a plain literal would lose.
    // "save.json" passes; "a/b" and "a\b" do not.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace engine
