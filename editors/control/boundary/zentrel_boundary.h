/* The boundary between a program and the formula editor control of
 * libZentrel.so. The program loads the library from its own folder, finds
 * the one entry point `zentrel_create` and drives the control it returns by
 * dispatch identifier; the control answers with events through the sink the
 * program set. Arguments and results are integers, booleans and UTF-8
 * strings. No C++ exception crosses this boundary in either direction: a
 * call that fails inside returns a status, an event sink that fails inside
 * returns normally.
 *
 * All calls run on the program's user-interface thread; the control's
 * widget is a QWidget of the program's Qt, a child of the parent given to
 * `zentrel_create`. */
#ifndef ZENTREL_BOUNDARY_H
#define ZENTREL_BOUNDARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this boundary. A library of another version returns no
 * object; a program refuses an object that reports another version. */
#define ZENTREL_BOUNDARY_VERSION 1u

/* The library's file name in the program folder and its entry point. */
#define ZENTREL_LIBRARY_NAME "libZentrel.so"
#define ZENTREL_ENTRY_POINT "zentrel_create"

enum zentrel_value_kind {
    ZENTREL_EMPTY = 0,
    ZENTREL_INT = 1,    /* `number` */
    ZENTREL_BOOL = 2,   /* `number`: 0 false, 1 true */
    ZENTREL_STRING = 3  /* `text`: UTF-8, NUL-terminated, never null */
};

typedef struct zentrel_value {
    int32_t kind;
    int32_t reserved;
    int64_t number;
    const char* text;
} zentrel_value;

/* Results of `invoke`. */
enum zentrel_status {
    ZENTREL_OK = 0,
    ZENTREL_UNKNOWN_MEMBER = 1, /* no method of that dispatch identifier */
    ZENTREL_BAD_ARGUMENTS = 2,  /* too few arguments, or of the wrong kinds */
    ZENTREL_FAILED = 3          /* the method failed inside the control */
};

/* Dispatch identifiers of the control's methods, with their arguments in
 * order and their result:
 *   1 SetZqeFile(string path)           2 PutAllFiles()
 *   3 SetToolBarPos(int show, int x, int y)
 *   4 SetPropertyBarPos(int show, int x, int y)   screen coordinates; -1, -1 keep the place
 *   5 SetFontColor(int palette index 0-15)        6 SetFontSize(int tenths of a point)
 *   7 SetBold(bool)   8 SetItalic(bool)           9 SetScale(int percent)
 *  10 SetSchoolType(int)                         11 IsModified() -> bool
 *  12 Initialize(string program folder)          13 Finalize()
 *  14 CancelEdit()                               15 SetCaretPos(int)
 *  16 ShortcutProc(int key code, int modifiers, string the key's text)
 *  17 SetFontColorEx(int colour 0x00BBGGRR)      18 GetSchoolType() -> int
 * The key code is the virtual-key code the shortcut tables store; the
 * modifiers are the bits below, as they were when the key was pressed. */
enum zentrel_dispid {
    ZENTREL_SET_ZQE_FILE = 1,
    ZENTREL_PUT_ALL_FILES = 2,
    ZENTREL_SET_TOOLBAR_POS = 3,
    ZENTREL_SET_PROPERTY_BAR_POS = 4,
    ZENTREL_SET_FONT_COLOR = 5,
    ZENTREL_SET_FONT_SIZE = 6,
    ZENTREL_SET_BOLD = 7,
    ZENTREL_SET_ITALIC = 8,
    ZENTREL_SET_SCALE = 9,
    ZENTREL_SET_SCHOOL_TYPE = 10,
    ZENTREL_IS_MODIFIED = 11,
    ZENTREL_INITIALIZE = 12,
    ZENTREL_FINALIZE = 13,
    ZENTREL_CANCEL_EDIT = 14,
    ZENTREL_SET_CARET_POS = 15,
    ZENTREL_SHORTCUT_PROC = 16,
    ZENTREL_SET_FONT_COLOR_EX = 17,
    ZENTREL_GET_SCHOOL_TYPE = 18,
    /* Listed by the control's description, answered by nothing. */
    ZENTREL_ABOUT_BOX = -552
};

enum zentrel_modifier {
    ZENTREL_SHIFT = 1,
    ZENTREL_CTRL = 2,
    ZENTREL_ALT = 4
};

/* Events: 1 FocusLost(bool need_save, int direction): the user has left
 * the formula; direction 0 to the left, 1 to the right, 9 by Enter or the
 * context menu. */
enum zentrel_event {
    ZENTREL_FOCUS_LOST = 1
};

typedef void (*zentrel_event_sink)(void* context, int32_t event, const zentrel_value* args, int32_t count);

typedef struct zentrel_control zentrel_control;
struct zentrel_control {
    uint32_t version; /* the boundary version the library implements */
    uint32_t size;    /* sizeof(zentrel_control) of the library */
    void* impl;       /* the library's own; the program never reads it */
    /* Calls method dispid with count arguments. A result, when the method
     * has one, is written into *result (which may be null); its text stays
     * valid until the next call on the object. */
    int32_t (*invoke)(zentrel_control* self, int32_t dispid, const zentrel_value* args, int32_t count,
                      zentrel_value* result);
    /* The sink receives every event until another sink (or null) is set. */
    void (*set_event_sink)(zentrel_control* self, zentrel_event_sink sink, void* context);
    /* The control's window: a QWidget* owned by the control. */
    void* (*widget)(zentrel_control* self);
    /* Destroys the control and its window; the object is gone afterwards. */
    void (*destroy)(zentrel_control* self);
};

/* The entry point: a control whose window is a hidden child of
 * parent_widget (a QWidget*), or null when it cannot be made or the
 * boundary version is not the library's. */
typedef zentrel_control* (*zentrel_create_fn)(void* parent_widget, uint32_t boundary_version);

#ifdef __cplusplus
}
#endif

#endif
