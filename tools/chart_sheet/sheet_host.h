#pragma once

#include <memory>

// A host for the chart module in a program of its own: it answers the version and formats the
// values of labels, and nothing else (no tables, documents or dialogs).

namespace zq {

class ScopedHostServiceProcedure;

// Stands in the gateway for as long as it lives.
class SheetHost {
 public:
  SheetHost();
  ~SheetHost();
  SheetHost(const SheetHost&) = delete;
  SheetHost& operator=(const SheetHost&) = delete;

 private:
  std::unique_ptr<ScopedHostServiceProcedure> procedure_;
};

}  // namespace zq
