/*
 * Stands in on standard error when no presenter is installed, and reads the texts of a Question
 * for whoever shows it. Console gives back a default Answer, so nothing is confirmed without a
 * user.
 */
#include "shell/reporting/presenter.h"

#include <cstdio>

#include "platform/text/charset.h"

namespace zq {
namespace {

class Console : public Presenter {
 public:
  Answer Ask(const Question& question) override {
    Print(question.Summary());
    return {};
  }
  void ShowNote(int16_t dialogId, std::string_view text) override {
    Print(text.empty() ? "Note " + std::to_string(dialogId) : text);
  }
  void OpenProgress(std::string_view, ThermometerKind) override {}
  bool UpdateProgress(int32_t, int32_t) override { return false; }
  void CloseProgress() override {}

 private:
  static void Print(std::string_view text) {
    std::fprintf(stderr, "%s\n", TbxTranslateText(text).c_str());
  }
};

}  // namespace

// The view points into this question's own texts and must not outlive them.
std::string_view Question::TextOf(std::string_view variable) const {
  const auto text = std::ranges::find(texts, variable, &Text::variable);
  return text == texts.end() ? std::string_view() : text->value;
}

// Texts "A", "" and "B\rC" give "A B C": empty ones add no space, and carriage returns become
// spaces.
std::string Question::Summary() const {
  std::string line;
  for (const Text& text : texts) {
    if (!text.value.empty()) line += (line.empty() ? "" : " ") + text.value;
  }
  std::ranges::replace(line, '\r', ' ');
  return line;
}

Presenter& ConsolePresenter() {
  static Console console;
  return console;
}

Presenter& CurrentPresenter() { return gPresenter ? *gPresenter : ConsolePresenter(); }

}  // namespace zq
