#pragma once

namespace zq {

// Lets the user edit SortCriteria(table). False when the user cancelled.
bool OpenOrderByEditor(int table);

}  // namespace zq
