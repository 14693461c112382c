#pragma once

namespace zq {

// Lets the user edit SortCriteria(table). False when the user cancelled; the edits stay even then.
bool OpenOrderByEditor(int table);

}  // namespace zq
