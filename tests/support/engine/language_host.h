#pragma once

#include <string>
#include <vector>

#include "language/interpreter.h"
#include "language/interpreter/error_alert.h"
#include "support/engine/database_fixture.h"

namespace zq {

// Runs methods written as text in a database that the test makes: the methods are tokenized into
// the 'CCZQ' and 'TPZQ' resources of its structure, which is then opened, so that they load as a
// user's would. A scenario reads like the method, followed by what must hold:
//
//   PROCESS_TEST(LanguageTest, AddsUp) {
//     OpenWithMethods({{"Sum", "total:=0\nFor (i; 1; 4)\ntotal:=total+i\nEnd for"}});
//     ASSERT_TRUE(Run("Sum"));
//     EXPECT_EQ(Real("total"), 10);
//   }
//
// Errors stay in gLanguageError (LanguageError()). The runtime error alert is answered with
// `alertAnswer`, and every alert that came up is kept in `alerts`.
class LanguageTest : public DatabaseTest {
 public:
  void EnterProcess();
  void LeaveProcess();

  struct Method {
    std::string name;
    std::string text;  // lines end at CR, LF or CR LF
  };

 protected:

  // One small table, "Items": a longint, a real and an alpha field, with no records.
  static std::vector<SampleTable> ItemsTable(int32_t recordCount = 0);

  // Makes the database with the methods (with the items table unless tables are given), and
  // opens it.
  void OpenWithMethods(const std::vector<Method>& methods, std::vector<SampleTable> tables = {},
                       SampleOptions options = {});
  // The resources that hold the methods: the method table and a 'CCZQ' for each. Fields are
  // resolved in the open structure.
  static std::vector<SampleResource> MethodResources(const std::vector<Method>& methods);

  // Runs the project method from a clean error, as the user process would run it. False when
  // there is no such method.
  bool Run(std::string_view method);
  // The value of one line of code in table 1's current record, as a search or sort formula runs.
  TypedValue Evaluate(std::string_view expression);
  // Runs one line as a statement.
  void Execute(std::string_view statement);

  // Process variables.
  static TypedValue Variable(std::string_view name);
  static double Real(std::string_view name);
  static std::string Text(std::string_view name);
  static Error LanguageError() { return gLanguageError; }

  ErrorAlertChoice alertAnswer = ErrorAlertChoice::kNone;
  const std::vector<ErrorAlert>& alerts = shownAlerts;

 private:
  static inline std::vector<ErrorAlert> shownAlerts;
  static ErrorAlertChoice Answer(const ErrorAlert& alert);
};

}  // namespace zq
