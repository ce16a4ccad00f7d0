#pragma once

class FieldExits;
class TDataBinder;
class TEntryInputFilter;

// What the pages of the entry form share besides the session: the binder that shows the
// declaration's fields in their edits, the keys each edit takes and the checks run when a field
// is left. All three belong to the form and outlive its pages.
struct EntryPageTools {
    TDataBinder &binder;
    TEntryInputFilter &input;
    FieldExits &exits;
};
