#pragma once

class DbGrid;

// The grid columns that the lists, pickers and reminders of members, suppliers and
// employees share.
namespace PartyColumns {
enum class MemberGrid {
    List,       // the member list: every column, the lunar key last
    Picker,     // the member picker: without the lunar key
    Reminder,   // the birthday reminders: without the lunar key, birthday 70 wide
};
void members(DbGrid *grid, MemberGrid which);
// Rows of members flagged "不可用" in red text.
void redUnusable(DbGrid *grid);
void suppliers(DbGrid *grid);
void employees(DbGrid *grid);
} // namespace PartyColumns
