/*
 * Reads and writes single keys of INI files in the settings folder, keeping no state between
 * calls. Each call builds a Profile, which loads the whole file and marks the lines where the
 * section and the key stand. Reading takes the value from the marked line; writing changes the
 * lines in memory and saves them all. A missing file loads as no lines, so a read gives the
 * fallback. Values are UTF-8 in the file and Mac Roman for the caller.
 */
#include "platform/system/settings.h"

#include <fstream>
#include <optional>

#include "platform/files/paths.h"
#include "platform/system/numerics.h"
#include "platform/text/charset.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The lines of an INI file, and the place in them of one key.
class Profile {
 public:
  Profile(std::string_view file, std::string_view section, std::string_view key)
      : path_(TbxFileSpecToPath(PathToText(SettingsFolder() / file), {}).ValueOr({})) {
    std::ifstream in(path_);
    bool inSection = false;
    for (std::string line; std::getline(in, line); lines_.push_back(line)) {
      const std::string_view text = Trim(line);
      if (text.starts_with('[') && text.ends_with(']')) {
        inSection = TbxEqualString(Trim(text.substr(1, text.size() - 2)), section);
        // The loop pushes the line after its body has run, so lines_.size() is still the index of
        // the line at hand.
        if (inSection) sectionLine_ = lines_.size();
      } else if (const size_t equals = text.find('='); inSection && equals != text.npos) {
        // The first match wins; a later duplicate of the key is kept in the file but not read.
        if (!keyLine_ && TbxEqualString(Trim(text.substr(0, equals)), key))
          keyLine_ = lines_.size();
      }
    }
  }

  std::optional<std::string> Value() const {
    if (!keyLine_) return std::nullopt;
    const std::string_view line = lines_[*keyLine_];
    // Cuts at the first '=', so a=b=c gives b=c.
    return TbxConvertText(Trim(line.substr(line.find('=') + 1)));
  }

  void Set(std::string_view section, std::string line) {
    if (keyLine_) {
      lines_[*keyLine_] = std::move(line);
    } else if (sectionLine_) {
      // Goes right under the header: a header at index 3 puts the new key at index 4. The marks
      // are not moved, so one Profile takes one Set.
      lines_.insert(lines_.begin() + *sectionLine_ + 1, std::move(line));
    } else {
      lines_.push_back('[' + std::string(section) + ']');
      lines_.push_back(std::move(line));
    }
  }

  // Through a second file, so that a failure leaves the old settings whole.
  Error Save() const {
    const std::filesystem::path draft = path_.native() + ".new";
    std::ofstream out(draft);
    for (const std::string& line : lines_) out << line << '\n';
    // Buffered bytes may fail to reach the file only at the close, so the stream is tested after
    // it.
    out.close();
    std::error_code error;
    if (out) std::filesystem::rename(draft, path_, error);
    if (out && !error) return kNoErr;
    std::filesystem::remove(draft, error);
    return kErrIo;
  }

 private:
  std::filesystem::path path_;
  std::vector<std::string> lines_;
  std::optional<size_t> sectionLine_;
  std::optional<size_t> keyLine_;
};

}  // namespace

std::string TbxGetProfileString(std::string_view file, std::string_view section,
                                std::string_view key, std::string_view fallback) {
  // A key with nothing after its '=' gives an empty string, not the fallback.
  return Profile(file, section, key).Value().value_or(std::string(fallback));
}

int TbxGetProfileInt(std::string_view file, std::string_view section, std::string_view key,
                     int fallback) {
  const std::optional<std::string> value = Profile(file, section, key).Value();
  return value ? TbxStringToNum(*value) : fallback;
}

Error TbxWriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                            std::string_view value) {
  Profile profile(file, section, key);
  profile.Set(section, std::string(key) + '=' + TbxTranslateText(value));
  return profile.Save();
}

}  // namespace zq
