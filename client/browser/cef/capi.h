// The part of the engine's C interface (CEF 3.2454.1344, commit 2782fb8) that
// the client uses, declared by the project itself. Structures keep the engine's
// field order exactly: the engine reads and calls them by position. Function
// tables are declared whole, so that a slot we never call still has its place.
//
// Builds natively too (no <windows.h>): the window types become plain
// integers of the same size, so fakes of these structures can be unit-tested.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
// The engine is built with MSVC: its callbacks are __stdcall (x86 only; x64
// has one convention), its exported functions __cdecl.
#define CEF_CALLBACK __stdcall
// wchar_t is two bytes on Windows, the same unit the engine's UTF-16 text uses. The width matters
// beyond strings, because cef_key_event_t holds two of these units side by side. With a four-byte
// unit that record would grow from 28 to 32 bytes and its check at the end would fail.
typedef wchar_t cef_char16_t;
// On Windows this is the module handle that goes into cef_main_args_t. It is pointer-sized like
// the other handle types here, so records holding one have different offsets on x86 and x64.
typedef HINSTANCE cef_instance_handle_t;
// HWND, HMENU and HINSTANCE are distinct types under the strict Windows headers, so mixing up
// parent_window and menu is a compile error here. In the native build both are void* and such a
// mix-up goes unnoticed.
typedef HWND cef_window_handle_t;
typedef HMENU cef_menu_handle_t;
// A keyboard callback gets this as a pointer to the Windows message. MSG has no base member, so
// Receive in callback.h passes the raw pointer through without adopting anything.
typedef MSG* cef_event_handle_t;
// DWORD stays 32 bits on x64 as well, so ex_style and style in cef_window_info_t take four bytes
// in both builds.
typedef DWORD cef_dword_t;
#else
#define CEF_CALLBACK
// wchar_t is four bytes on many systems other than Windows, so char16_t is needed here to keep the
// two-byte unit. Code that builds literals for these strings must therefore use the prefix that
// suits the platform.
typedef char16_t cef_char16_t;
typedef void* cef_instance_handle_t;
// A void* has the size of the Windows handle it replaces, which keeps the offsets of the records
// the same. The layout checks at the end thus hold for either build of equal pointer size.
typedef void* cef_window_handle_t;
typedef void* cef_menu_handle_t;
// Receive tests whether the pointee is a class. void is not one, so this argument reaches a bound
// method unchanged, just as the MSG pointer does on Windows.
typedef void* cef_event_handle_t;
// The fixed-width type matches DWORD. An unsigned long would be eight bytes on many 64-bit systems
// and would shift the fields of cef_window_info_t that follow ex_style.
typedef uint32_t cef_dword_t;
#endif

extern "C" {

// ---- Reference counting -------------------------------------------------

typedef struct _cef_base_t {
  // The creator of a table sets this to the size of the whole structure, not of cef_base_t, so
  // that the other side can tell which slots exist. A cef_life_span_handler_t on x64 has 32 bytes
  // of base and five slots of 8, so its size is 72.
  size_t size;
  // The engine can hold and drop references from more than one of its threads, so an
  // implementation's count has to be atomic. An object passed to the other side carries a
  // reference with it; the `self` argument is the exception and transfers none.
  void(CEF_CALLBACK* add_ref)(struct _cef_base_t* self);
  // Gives up one reference and returns nonzero if that was the last one, after which the object is
  // gone and the pointer must not be used. One release too few leaks the object and can keep a
  // browser from being torn down.
  int(CEF_CALLBACK* release)(struct _cef_base_t* self);
  // Answers whether the count is exactly one. With other threads able to add references, the
  // answer is reliable mainly when the asker itself holds that single reference.
  int(CEF_CALLBACK* has_one_ref)(struct _cef_base_t* self);
} cef_base_t;

// ---- Strings (the engine's strings are UTF-16) ----------------------------

typedef struct _cef_string_utf16_t {
  // May be null when the string is empty, so test length or go through a helper such as View
  // before reading. The engine's strings are described by pointer and length together; do not look
  // for the end by searching for a zero.
  cef_char16_t* str;
  // Counts UTF-16 units, not bytes and not characters. A character outside the basic plane takes
  // two units, so a string holding one such character has length 2 and occupies four bytes.
  size_t length;
  // Frees str, and is null when the structure merely borrows its text. Before overwriting a string
  // that has a dtor, clear it, or the old buffer leaks. On x86 a function with the wrong calling
  // convention here would unbalance the stack.
  void (*dtor)(cef_char16_t* str);  // plain C convention, not CEF_CALLBACK
} cef_string_utf16_t;

// The same shape for UTF-8 text, with length counted in bytes. It is a separate type from
// cef_string_t, so passing one where the other is expected does not compile.
typedef struct _cef_string_utf8_t {
  char* str;
  size_t length;
  void (*dtor)(char* str);
} cef_string_utf8_t;

typedef cef_string_utf16_t cef_string_t;
// A string allocated by the engine and handed to the caller, who frees both the text and the
// structure with the engine's userfree function. It may be null when there is no text. To the
// compiler it is the same type as a plain cef_string_t*, such as the text parameter of on_tooltip,
// so the different ownership shows only in the typedef name.
typedef cef_string_utf16_t* cef_string_userfree_t;
// The list, map and multimap handles are all void*, so the compiler accepts one in place of
// another and the mistake appears at run time. Receive passes them through untouched; no reference
// count is involved.
typedef void* cef_string_list_t;
typedef void* cef_string_map_t;
// Unlike a map, this can hold one key several times. Request headers need that, since a header
// name may legally be repeated, and copying them into a plain map would lose values.
typedef void* cef_string_multimap_t;

// ---- Plain records ---------------------------------------------------------

typedef uint32_t cef_color_t;

// A calendar time split into fields, returned by value from slots such as get_start_time. It is
// eight ints, 32 bytes with either pointer size, so the caller supplies hidden space for the
// result and the size must match the engine's exactly.
typedef struct _cef_time_t {
  int year;
  // Counted from 1, so January is 1, whereas day_of_week below counts from 0 with Sunday as 0. The
  // C library's struct tm counts months from 0, so converting to it means subtracting 1 here.
  int month;
  int day_of_week;
  int day_of_month;
  int hour;
  int minute;
  int second;
  int millisecond;
} cef_time_t;

typedef struct _cef_point_t {
  int x;
  int y;
} cef_point_t;

// Width and height are extents, not the right and bottom edges that a Windows RECT holds. A
// rectangle at x 10 with width 100 becomes left 10 and right 110.
typedef struct _cef_rect_t {
  int x;
  int y;
  int width;
  int height;
} cef_rect_t;

// Delivered as an array with a separate count through on_draggable_regions_changed. A region with
// draggable set to 0 marks an area that must not move the window, so the nonzero rectangles alone
// do not describe the result.
typedef struct _cef_draggable_region_t {
  cef_rect_t bounds;
  int draggable;
} cef_draggable_region_t;

typedef struct _cef_main_args_t {
  cef_instance_handle_t instance;
} cef_main_args_t;

// The first five values follow from their order, 0 to 4, so inserting a name among them would
// renumber the rest. The value is stored in cef_settings_t as a four-byte field, and 0 leaves the
// choice to the engine.
typedef enum {
  LOGSEVERITY_DEFAULT,
  LOGSEVERITY_VERBOSE,
  LOGSEVERITY_INFO,
  LOGSEVERITY_WARNING,
  LOGSEVERITY_ERROR,
  LOGSEVERITY_DISABLE = 99
} cef_log_severity_t;

// Three states, so that a zeroed settings record means "engine default" throughout. Do not convert
// a bool directly: false would become STATE_DEFAULT instead of STATE_DISABLED, which is 2.
typedef enum { STATE_DEFAULT = 0, STATE_ENABLED, STATE_DISABLED } cef_state_t;

// Start-up options, passed once when the engine is initialized. Zero the whole record before
// filling it, because a string with stray str or dtor values would be read or freed. Ints before
// strings cause padding on x64: browser_subprocess_path covers bytes 16 to 40, three ints end at
// 52, and cache_path starts at 56.
typedef struct _cef_settings_t {
  // Must be set to sizeof(cef_settings_t) before the record is passed. It is 336 on x64 and 188 on
  // x86, so a constant from one build is wrong in the other.
  size_t size;
  int single_process;
  int no_sandbox;
  // The executable to start for child processes. When it is empty, the client's own executable is
  // started again for them, and its entry point must then recognize a child process before doing
  // any browser start-up.
  cef_string_t browser_subprocess_path;
  // When nonzero, the engine runs its UI thread apart from the application's main thread.
  // Callbacks on the UI thread then do not arrive on the thread that owns the client's own
  // windows, and work touching those windows has to be passed across.
  int multi_threaded_message_loop;
  int windowless_rendering_enabled;
  int command_line_args_disabled;
  // Where cached data is kept on disk. With an empty path the cache lives in memory, so nothing in
  // it outlasts the process.
  cef_string_t cache_path;
  cef_string_t user_data_path;
  // Session cookies have no expiry date and are normally dropped at exit. Keeping them also needs
  // a cache_path, as there is otherwise no place to store them.
  int persist_session_cookies;
  cef_string_t user_agent;
  cef_string_t product_version;
  cef_string_t locale;
  cef_string_t log_file;
  cef_log_severity_t log_severity;
  cef_string_t javascript_flags;
  cef_string_t resources_dir_path;
  cef_string_t locales_dir_path;
  int pack_loading_disabled;
  int remote_debugging_port;
  // The number of stack frames to capture for an uncaught script exception. With 0 the engine does
  // not call on_uncaught_exception in the render process handler, so binding that slot is not
  // enough by itself.
  int uncaught_exception_stack_size;
  int context_safety_implementation;
  int ignore_certificate_errors;
  cef_color_t background_color;
  // Comma-separated language codes in order of preference. The browser settings have a field of
  // the same name, through which a single browser can differ from this general value.
  cef_string_t accept_language_list;
} cef_settings_t;

// Options for one browser. On x64 the size and the frame rate lead to six font strings at bytes 16
// to 160, four ints up to 176, the encoding up to 200, twenty states up to 280, then the color,
// four bytes of padding and the last string, ending at 312.
typedef struct _cef_browser_settings_t {
  // Has to hold sizeof(cef_browser_settings_t), including when the record is built for a developer
  // tools window.
  size_t size;
  // Applies when the browser draws into a buffer rather than a window. The four bytes that follow
  // it on x64 are padding that aligns the first font string to 16.
  int windowless_frame_rate;
  cef_string_t standard_font_family;
  cef_string_t fixed_font_family;
  cef_string_t serif_font_family;
  cef_string_t sans_serif_font_family;
  cef_string_t cursive_font_family;
  cef_string_t fantasy_font_family;
  int default_font_size;
  int default_fixed_font_size;
  int minimum_font_size;
  int minimum_logical_font_size;
  cef_string_t default_encoding;
  // From here to webgl are twenty fields of one type. Swapping two of them changes neither the
  // size nor the offset of anything checked below, so the compiler would stay silent while one
  // setting took the place of another. Compare the order by eye when editing.
  cef_state_t remote_fonts;
  cef_state_t javascript;
  cef_state_t javascript_open_windows;
  cef_state_t javascript_close_windows;
  cef_state_t javascript_access_clipboard;
  cef_state_t javascript_dom_paste;
  cef_state_t caret_browsing;
  cef_state_t java;
  cef_state_t plugins;
  cef_state_t universal_access_from_file_urls;
  cef_state_t file_access_from_file_urls;
  cef_state_t web_security;
  cef_state_t image_loading;
  cef_state_t image_shrink_standalone_to_fit;
  cef_state_t text_area_resize;
  cef_state_t tab_to_links;
  cef_state_t local_storage;
  cef_state_t databases;
  cef_state_t application_cache;
  cef_state_t webgl;
  cef_color_t background_color;
  cef_string_t accept_language_list;
} cef_browser_settings_t;

// Describes the native window in which a browser is created. On x64 window_name starts at 8
// because of padding after ex_style, style and the four ints end at 52, and parent_window starts
// at 56. On x86 there is no padding and it starts at 36.
typedef struct _cef_window_info_t {
  cef_dword_t ex_style;
  // Used as the title of the native window. When this record is passed to on_before_popup, the
  // string is the engine's, so replacing it means clearing the old value first.
  cef_string_t window_name;
  // Window styles such as WS_CHILD go here. A child window needs parent_window as well, since
  // Windows does not create a child without a parent.
  cef_dword_t style;
  int x;
  int y;
  int width;
  int height;
  cef_window_handle_t parent_window;
  cef_menu_handle_t menu;
  // Selects drawing without a native window. The client then has to supply a render handler from
  // get_render_handler, as there is no window into which the engine could paint.
  int windowless_rendering_enabled;
  int transparent_painting_enabled;
  // Filled in with the handle of the created browser window; it is a result and not a request. The
  // place for an owner's window is parent_window.
  cef_window_handle_t window;
} cef_window_info_t;

// The features that a page asked for when it opened a popup. A position or size is meaningful only
// if its companion Set field is nonzero, because 0 is itself a valid coordinate. With x 0 and xSet
// 0 the page gave no x at all.
typedef struct _cef_popup_features_t {
  int x;
  int xSet;
  int y;
  int ySet;
  int width;
  int widthSet;
  int height;
  int heightSet;
  int menuBarVisible;
  int statusBarVisible;
  int toolBarVisible;
  int locationBarVisible;
  int scrollbarsVisible;
  int resizable;
  int fullscreen;
  int dialog;
  // Sixteen ints, 64 bytes, come before this handle, so no padding is needed with either pointer
  // size. The record is 72 bytes on x64 and 68 on x86.
  cef_string_list_t additionalFeatures;
} cef_popup_features_t;

// The coordinates are relative to the upper left corner of the view, not of the screen. modifiers
// is a combination of cef_event_flags_t bits, including the mouse buttons held down at that
// moment.
typedef struct _cef_mouse_event_t {
  int x;
  int y;
  uint32_t modifiers;
} cef_mouse_event_t;

// A key press that yields text appears as a raw key down followed by a separate character event,
// as with WM_KEYDOWN and WM_CHAR. A handler that acts on any type may therefore run more than once
// for one press, so test the type first.
typedef enum {
  KEYEVENT_RAWKEYDOWN = 0,
  KEYEVENT_KEYDOWN,
  KEYEVENT_KEYUP,
  KEYEVENT_CHAR
} cef_key_event_type_t;

// The record reaches a keyboard callback as a plain pointer, since it has no base member. Copy the
// fields needed later instead of keeping the pointer. It holds five 4-byte fields, two 2-byte
// characters and an int: 20 + 4 + 4 = 28 bytes.
typedef struct _cef_key_event_t {
  cef_key_event_type_t type;
  uint32_t modifiers;
  // The virtual key code, which is the same whatever modifiers are held; those are in modifiers.
  // For a KEYEVENT_CHAR event the field carries a character code instead, so comparing it with VK_
  // constants is right only for key down and key up.
  int windows_key_code;
  int native_key_code;
  // Tells whether Windows sent the key as a system key, as it does for combinations with Alt. Such
  // an event has to be recognized here because the type field makes no such distinction.
  int is_system_key;
  cef_char16_t character;
  cef_char16_t unmodified_character;
  // Nonzero when the focus is in an editable field. A shortcut that uses a plain letter or
  // Backspace can test this to avoid taking keys from someone who is typing.
  int focus_on_editable_field;
} cef_key_event_t;

// ---- Enumerations ----------------------------------------------------------

typedef enum { RV_CANCEL = 0, RV_CONTINUE, RV_CONTINUE_ASYNC } cef_return_value_t;

// The reason a render process ended, passed to on_render_process_terminated. The values start at 0
// with the abnormal exit, so there is no value for "no problem" and 0 must not be read as success.
typedef enum {
  TS_ABNORMAL_TERMINATION,
  TS_PROCESS_WAS_KILLED,
  TS_PROCESS_CRASHED
} cef_termination_status_t;

// Network error codes: negative numbers; only the ones the client names are
// listed, but the engine passes any code, so the type has the whole range.
typedef enum : int32_t { ERR_NONE = 0, ERR_FAILED = -2, ERR_ABORTED = -3 } cef_errorcode_t;

// Where a link should open, worked out by the engine from the click and its modifier keys. The
// numbers come from the order alone, so the names that the client does not use still have to stay
// in place.
typedef enum {
  WOD_UNKNOWN,
  WOD_SUPPRESS_OPEN,
  WOD_CURRENT_TAB,
  WOD_SINGLETON_TAB,
  WOD_NEW_FOREGROUND_TAB,
  WOD_NEW_BACKGROUND_TAB,
  WOD_NEW_POPUP,
  WOD_NEW_WINDOW,
  WOD_SAVE_TO_DISK,
  WOD_OFF_THE_RECORD,
  WOD_IGNORE_ACTION
} cef_window_open_disposition_t;

// A bit mask: copy and move together are 1 | 16 = 17, so test with & and not ==. The last value
// uses all 32 bits, which also gives the type room for any combination.
typedef enum {
  DRAG_OPERATION_NONE = 0,
  DRAG_OPERATION_COPY = 1,
  DRAG_OPERATION_LINK = 2,
  DRAG_OPERATION_GENERIC = 4,
  DRAG_OPERATION_PRIVATE = 8,
  DRAG_OPERATION_MOVE = 16,
  DRAG_OPERATION_DELETE = 32,
  DRAG_OPERATION_EVERY = 0xFFFFFFFFu
} cef_drag_operations_mask_t;

// Access rules for a property served by an accessor, passed to set_value_byaccessor. The values
// are bits and can be combined, though in C++ the result of | is an int and needs a cast back to
// this type.
typedef enum {
  V8_ACCESS_CONTROL_DEFAULT = 0,
  V8_ACCESS_CONTROL_ALL_CAN_READ = 1,
  V8_ACCESS_CONTROL_ALL_CAN_WRITE = 1 << 1,
  V8_ACCESS_CONTROL_PROHIBITS_OVERWRITING = 1 << 2
} cef_v8_accesscontrol_t;

// Property flags with the meaning that script gives them. A property that can be neither assigned
// nor deleted is 1 | 4 = 5; with DONTENUM left out, a loop over the object's keys still shows it.
typedef enum {
  V8_PROPERTY_ATTRIBUTE_NONE = 0,
  V8_PROPERTY_ATTRIBUTE_READONLY = 1 << 0,
  V8_PROPERTY_ATTRIBUTE_DONTENUM = 1 << 1,
  V8_PROPERTY_ATTRIBUTE_DONTDELETE = 1 << 2
} cef_v8_propertyattribute_t;

// Resource and transition types: the engine passes every value (transition
// types carry qualifier bits up to 0x80000000), so each has the whole range.
typedef enum : int32_t { RT_MAIN_FRAME = 0, RT_SUB_FRAME = 1 } cef_resource_type_t;
// Because qualifier bits may be set above the core type, a link can arrive with a value other than
// 0, and == TT_LINK would miss it. The unsigned type keeps a value with the highest bit set from
// turning negative.
typedef enum : uint32_t { TT_LINK = 0 } cef_transition_type_t;

// Names the two ends of a process message. The browser side sends to PID_RENDERER and the render
// side to PID_BROWSER, while in the receiving callback the same type names the sender.
typedef enum { PID_BROWSER, PID_RENDERER } cef_process_id_t;

// Names for the engine's threads when posting a cef_task_t. The last one belongs to the render
// process and the others to the browser process, so a task posted to a thread of the other process
// does not run there.
typedef enum {
  TID_UI,
  TID_DB,
  TID_FILE,
  TID_FILE_USER_BLOCKING,
  TID_PROCESS_LAUNCHER,
  TID_CACHE,
  TID_IO,
  TID_RENDERER
} cef_thread_id_t;

// What an entry of a list value holds, as returned by get_type. Check it before reading an entry
// whose type is not certain, since get_int and its relatives have no way to report a mismatch
// apart from their ordinary return value.
typedef enum {
  VTYPE_INVALID = 0,
  VTYPE_NULL,
  VTYPE_BOOL,
  VTYPE_INT,
  VTYPE_DOUBLE,
  VTYPE_STRING,
  VTYPE_BINARY,
  VTYPE_DICTIONARY,
  VTYPE_LIST
} cef_value_type_t;

// Which script dialog to show. Only the prompt returns text, so the user_input passed to the
// dialog callback matters for that type and the confirm and alert results rest on success alone.
typedef enum {
  JSDIALOGTYPE_ALERT = 0,
  JSDIALOGTYPE_CONFIRM,
  JSDIALOGTYPE_PROMPT
} cef_jsdialog_type_t;

typedef enum { MBT_LEFT = 0, MBT_MIDDLE, MBT_RIGHT } cef_mouse_button_type_t;

typedef enum { PET_VIEW = 0, PET_POPUP } cef_paint_element_type_t;

// The state of keys and buttons as bits. Control with Shift is 4 | 2 = 6. Caps lock and num lock
// are included, so a shortcut test should mask the bits it cares about first, or it stops working
// when num lock is on (256 + 6 = 262).
typedef enum {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_CAPS_LOCK_ON = 1 << 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
  EVENTFLAG_LEFT_MOUSE_BUTTON = 1 << 4,
  EVENTFLAG_MIDDLE_MOUSE_BUTTON = 1 << 5,
  EVENTFLAG_RIGHT_MOUSE_BUTTON = 1 << 6,
  EVENTFLAG_COMMAND_DOWN = 1 << 7,
  EVENTFLAG_NUM_LOCK_ON = 1 << 8,
  EVENTFLAG_IS_KEY_PAD = 1 << 9,
  EVENTFLAG_IS_LEFT = 1 << 10,
  EVENTFLAG_IS_RIGHT = 1 << 11
} cef_event_flags_t;

// The kind of a menu entry, as returned by get_type and get_type_at. A client that draws the menu
// itself needs it to tell a separator, which has no useful label, from a command.
typedef enum {
  MENUITEMTYPE_NONE,
  MENUITEMTYPE_COMMAND,
  MENUITEMTYPE_CHECK,
  MENUITEMTYPE_RADIO,
  MENUITEMTYPE_SEPARATOR,
  MENUITEMTYPE_SUBMENU
} cef_menu_item_type_t;

// Describes what lies under a right click, and several bits can be set together. An image inside a
// link gives 4 | 8 = 12, so a switch over single values would miss it.
typedef enum {
  CM_TYPEFLAG_NONE = 0,
  CM_TYPEFLAG_PAGE = 1 << 0,
  CM_TYPEFLAG_FRAME = 1 << 1,
  CM_TYPEFLAG_LINK = 1 << 2,
  CM_TYPEFLAG_MEDIA = 1 << 3,
  CM_TYPEFLAG_SELECTION = 1 << 4,
  CM_TYPEFLAG_EDITABLE = 1 << 5
} cef_context_menu_type_flags_t;

// One kind at a time, in contrast to the type flags above, so it can be compared with == or used
// in a switch.
typedef enum {
  CM_MEDIATYPE_NONE,
  CM_MEDIATYPE_IMAGE,
  CM_MEDIATYPE_VIDEO,
  CM_MEDIATYPE_AUDIO,
  CM_MEDIATYPE_FILE,
  CM_MEDIATYPE_PLUGIN
} cef_context_menu_media_type_t;

// Flag sets passed through only, with every bit in range.
typedef enum : int32_t { CM_MEDIAFLAG_NONE = 0 } cef_context_menu_media_state_flags_t;
// The bits say which edit commands are possible at the clicked place. A fixed int32_t type lets
// any combination pass through, although just the zero value has a name here.
typedef enum : int32_t { CM_EDITFLAG_NONE = 0 } cef_context_menu_edit_state_flags_t;

// The cause of a navigation, given to on_before_navigation in the render process. It is a separate
// scale from cef_transition_type_t, which a request carries, so the numbers of the two cannot be
// compared.
typedef enum {
  NAVIGATION_LINK_CLICKED = 0,
  NAVIGATION_FORM_SUBMITTED,
  NAVIGATION_BACK_FORWARD,
  NAVIGATION_RELOAD,
  NAVIGATION_FORM_RESUBMITTED,
  NAVIGATION_OTHER
} cef_navigation_type_t;

// A kind in the low byte with flags above it. Saving with an overwrite prompt arrives as
// 0x01000003; masking with FILE_DIALOG_TYPE_MASK gives 3, FILE_DIALOG_SAVE. Comparing the unmasked
// value with a kind fails as soon as a flag is set.
typedef enum {
  FILE_DIALOG_OPEN = 0,
  FILE_DIALOG_OPEN_MULTIPLE,
  FILE_DIALOG_OPEN_FOLDER,
  FILE_DIALOG_SAVE,
  FILE_DIALOG_TYPE_MASK = 0xFF,
  FILE_DIALOG_OVERWRITEPROMPT_FLAG = 0x01000000,
  FILE_DIALOG_HIDEREADONLY_FLAG = 0x02000000
} cef_file_dialog_mode_t;

// Node kinds listed in the engine's own order. The numbers are not the nodeType values that script
// sees, where a text node is 3 as here but a comment is 8 and not 6.
typedef enum {
  DOM_NODE_TYPE_UNSUPPORTED = 0,
  DOM_NODE_TYPE_ELEMENT,
  DOM_NODE_TYPE_ATTRIBUTE,
  DOM_NODE_TYPE_TEXT,
  DOM_NODE_TYPE_CDATA_SECTION,
  DOM_NODE_TYPE_PROCESSING_INSTRUCTIONS,
  DOM_NODE_TYPE_COMMENT,
  DOM_NODE_TYPE_DOCUMENT,
  DOM_NODE_TYPE_DOCUMENT_TYPE,
  DOM_NODE_TYPE_DOCUMENT_FRAGMENT
} cef_dom_node_type_t;

// ---- Objects the client only passes along (never dereferenced) -----------

struct _cef_auth_callback_t;
// While a structure is incomplete, the compiler allows just pointers to it. Receive applies sizeof
// to what a pointer argument points at, so a slot with an incomplete argument cannot be filled
// through Bind. Binding on_resource_response, for example, first needs _cef_response_t declared
// whole, with base as its first member.
struct _cef_binary_value_t;
struct _cef_dictionary_value_t;
struct _cef_domdocument_t;
struct _cef_domvisitor_t;
struct _cef_drag_data_t;
struct _cef_find_handler_t;
struct _cef_focus_handler_t;
struct _cef_geolocation_handler_t;
struct _cef_navigation_entry_t;
struct _cef_pdf_print_settings_t;
struct _cef_post_data_t;
struct _cef_print_handler_t;
struct _cef_render_handler_t;
struct _cef_request_context_handler_t;
struct _cef_resource_bundle_handler_t;
struct _cef_resource_handler_t;
struct _cef_response_t;
struct _cef_scheme_handler_factory_t;
// Completed further down, unlike its neighbors here. That is what allows on_certificate_error to
// be bound, with ssl_info adopted and later released.
struct _cef_sslinfo_t;
struct _cef_sslcert_principal_t;
struct _cef_string_visitor_t;
struct _cef_task_runner_t;
struct _cef_value_t;
struct _cef_cookie_visitor_t;
struct _cef_set_cookie_callback_t;
struct _cef_delete_cookies_callback_t;
struct _cef_run_file_dialog_callback_t;
struct _cef_navigation_entry_visitor_t;
struct _cef_pdf_print_callback_t;
struct _cef_v8accessor_t;
struct _cef_v8stack_frame_t;
struct _cef_cookie_t;

// These names come first because the tables refer to one another in a circle: a browser returns
// its host, the host returns its client, and the client's handlers take a browser.
struct _cef_browser_t;
struct _cef_browser_host_t;
struct _cef_frame_t;
struct _cef_client_t;
struct _cef_request_t;
struct _cef_request_context_t;
struct _cef_process_message_t;
struct _cef_list_value_t;
struct _cef_command_line_t;
struct _cef_browser_process_handler_t;
struct _cef_render_process_handler_t;
struct _cef_load_handler_t;
struct _cef_v8context_t;
struct _cef_v8value_t;
struct _cef_v8handler_t;
struct _cef_v8exception_t;
struct _cef_v8stack_trace_t;
struct _cef_domnode_t;
struct _cef_cookie_manager_t;
// Completed further down together with the other callbacks; the request context and cookie manager
// tables take pointers to it.
struct _cef_completion_callback_t;
struct _cef_context_menu_params_t;
struct _cef_menu_model_t;
struct _cef_download_item_t;

// ---- Application -----------------------------------------------------------

typedef struct _cef_app_t {
  // The base has to come first, because a pointer to a table is also used as a pointer to
  // cef_base_t. Its name matters too: IsCounted looks for a member called base of exactly this
  // type, and with another name Receive would hand over a raw pointer whose reference is not
  // released.
  cef_base_t base;
  // The last chance to add switches before the engine reads them. It runs in each process that
  // starts the engine, and process_type is empty for the browser process, so switches meant for
  // one kind of process need a test. Do not keep command_line after the call.
  void(CEF_CALLBACK* on_before_command_line_processing)(struct _cef_app_t* self,
                                                        const cef_string_t* process_type,
                                                        struct _cef_command_line_t* command_line);
  // Runs in every process that starts the engine, and custom schemes must be registered alike in
  // all of them, or the processes disagree on how to treat an address. The registrar is meant for
  // use during this call and should not be kept.
  void(CEF_CALLBACK* on_register_custom_schemes)(struct _cef_app_t* self,
                                                 struct _cef_scheme_registrar_t* registrar);
  // Returning null leaves resources to the engine's own files. Like the other getters with no
  // argument besides self, it has the signature that BindShare accepts; a nonnull result must
  // carry a new reference for the engine.
  struct _cef_resource_bundle_handler_t*(CEF_CALLBACK* get_resource_bundle_handler)(
      struct _cef_app_t* self);
  // Asked in the browser process, possibly from several threads, so the table it returns should
  // exist before the application object is handed over and not be created on demand.
  struct _cef_browser_process_handler_t*(CEF_CALLBACK* get_browser_process_handler)(
      struct _cef_app_t* self);
  // Asked in the render process. The object it returns shares no memory with the one in the
  // browser process; state set on one side reaches the other through process messages or
  // extra_info.
  struct _cef_render_process_handler_t*(CEF_CALLBACK* get_render_process_handler)(
      struct _cef_app_t* self);
} cef_app_t;

typedef struct _cef_browser_process_handler_t {
  cef_base_t base;
  // Runs on the browser process's UI thread once the engine is ready. Creating a browser or using
  // the global cookie manager belongs here or later, not directly after the application object has
  // been built.
  void(CEF_CALLBACK* on_context_initialized)(struct _cef_browser_process_handler_t* self);
  // Allows switches to be added for one child process just before its launch. It can run on
  // different threads depending on the kind of child, so shared state needs protection. The
  // command line may be changed during the call but not kept.
  void(CEF_CALLBACK* on_before_child_process_launch)(struct _cef_browser_process_handler_t* self,
                                                     struct _cef_command_line_t* command_line);
  // Values put into extra_info here arrive in on_render_thread_created of the new render process.
  // That makes it the way to give a render process settings before any page script runs. The list
  // must not be kept after the call.
  void(CEF_CALLBACK* on_render_process_thread_created)(struct _cef_browser_process_handler_t* self,
                                                       struct _cef_list_value_t* extra_info);
  struct _cef_print_handler_t*(CEF_CALLBACK* get_print_handler)(
      struct _cef_browser_process_handler_t* self);
} cef_browser_process_handler_t;

typedef struct _cef_command_line_t {
  cef_base_t base;
  // When this returns 0 the object must not be used further. The other calls do not report that
  // state by themselves.
  int(CEF_CALLBACK* is_valid)(struct _cef_command_line_t* self);
  int(CEF_CALLBACK* is_read_only)(struct _cef_command_line_t* self);
  // Returns a new object that can be changed even if the source is read-only, and the caller owns
  // the reference that comes with it.
  struct _cef_command_line_t*(CEF_CALLBACK* copy)(struct _cef_command_line_t* self);
  // Takes narrow char strings, unlike the rest of the table, and is meant for systems other than
  // Windows. On Windows init_from_string is the counterpart, fed with the result of
  // GetCommandLineW.
  void(CEF_CALLBACK* init_from_argv)(struct _cef_command_line_t* self, int argc,
                                     const char* const* argv);
  void(CEF_CALLBACK* init_from_string)(struct _cef_command_line_t* self,
                                       const cef_string_t* command_line);
  void(CEF_CALLBACK* reset)(struct _cef_command_line_t* self);
  void(CEF_CALLBACK* get_argv)(struct _cef_command_line_t* self, cef_string_list_t argv);
  cef_string_userfree_t(CEF_CALLBACK* get_command_line_string)(struct _cef_command_line_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_program)(struct _cef_command_line_t* self);
  void(CEF_CALLBACK* set_program)(struct _cef_command_line_t* self, const cef_string_t* program);
  int(CEF_CALLBACK* has_switches)(struct _cef_command_line_t* self);
  int(CEF_CALLBACK* has_switch)(struct _cef_command_line_t* self, const cef_string_t* name);
  // Gives an empty result both for a missing switch and for one without a value, so call
  // has_switch first when the difference matters. The returned string has to be freed by the
  // caller.
  cef_string_userfree_t(CEF_CALLBACK* get_switch_value)(struct _cef_command_line_t* self,
                                                        const cef_string_t* name);
  // Fills a map created by the caller, who also frees it. A map has one value per key, so a switch
  // given twice cannot appear twice.
  void(CEF_CALLBACK* get_switches)(struct _cef_command_line_t* self, cef_string_map_t switches);
  void(CEF_CALLBACK* append_switch)(struct _cef_command_line_t* self, const cef_string_t* name);
  void(CEF_CALLBACK* append_switch_with_value)(struct _cef_command_line_t* self,
                                               const cef_string_t* name, const cef_string_t* value);
  int(CEF_CALLBACK* has_arguments)(struct _cef_command_line_t* self);
  void(CEF_CALLBACK* get_arguments)(struct _cef_command_line_t* self, cef_string_list_t arguments);
  void(CEF_CALLBACK* append_argument)(struct _cef_command_line_t* self,
                                      const cef_string_t* argument);
  // Puts a command in front of the program, such as a debugger that is to start it. It is not
  // another way to add an argument; append_argument does that.
  void(CEF_CALLBACK* prepend_wrapper)(struct _cef_command_line_t* self,
                                      const cef_string_t* wrapper);
} cef_command_line_t;

typedef struct _cef_scheme_registrar_t {
  cef_base_t base;
  // The three ints are independent yes or no answers. A standard scheme gets addresses with host
  // and path parts as http has, which decides how its origin and relative links are worked out.
  // The call returns 0 on failure, for instance for a name already registered.
  int(CEF_CALLBACK* add_custom_scheme)(struct _cef_scheme_registrar_t* self,
                                       const cef_string_t* scheme_name, int is_standard,
                                       int is_local, int is_display_isolated);
} cef_scheme_registrar_t;

// ---- Callbacks -------------------------------------------------------------

typedef struct _cef_callback_t {
  // A general "go on" or "stop" object created by the engine. The client holds its reference until
  // it has answered, then answers once and releases it.
  cef_base_t base;
  void(CEF_CALLBACK* cont)(struct _cef_callback_t* self);
  void(CEF_CALLBACK* cancel)(struct _cef_callback_t* self);
} cef_callback_t;

// The client implements this one and the engine calls it, the reverse of cef_callback_t. The
// object has to live until on_complete, which the reference given to the engine ensures.
typedef struct _cef_completion_callback_t {
  cef_base_t base;
  void(CEF_CALLBACK* on_complete)(struct _cef_completion_callback_t* self);
} cef_completion_callback_t;

// Implemented by the client and run by the engine on the thread to which it is posted. Whatever
// execute uses must still exist at that time, so the task should hold references rather than bare
// pointers.
typedef struct _cef_task_t {
  cef_base_t base;
  void(CEF_CALLBACK* execute)(struct _cef_task_t* self);
} cef_task_t;

typedef struct _cef_request_callback_t {
  cef_base_t base;
  // allow decides the outcome: 0 refuses the request and nonzero grants it. Calling cont is
  // therefore not by itself a permission.
  void(CEF_CALLBACK* cont)(struct _cef_request_callback_t* self, int allow);
  void(CEF_CALLBACK* cancel)(struct _cef_request_callback_t* self);
} cef_request_callback_t;

typedef struct _cef_jsdialog_callback_t {
  cef_base_t base;
  // There is no cancel slot, so a dismissed dialog is answered with success 0. Dropping the
  // callback without an answer would leave the page's script waiting. user_input counts for a
  // prompt.
  void(CEF_CALLBACK* cont)(struct _cef_jsdialog_callback_t* self, int success,
                           const cef_string_t* user_input);
} cef_jsdialog_callback_t;

typedef struct _cef_run_context_menu_callback_t {
  cef_base_t base;
  // Reports the chosen command back to the engine, with the modifier keys held at the time. A menu
  // closed without a choice is answered through cancel, so that the engine also ends its side of
  // the menu.
  void(CEF_CALLBACK* cont)(struct _cef_run_context_menu_callback_t* self, int command_id,
                           cef_event_flags_t event_flags);
  void(CEF_CALLBACK* cancel)(struct _cef_run_context_menu_callback_t* self);
} cef_run_context_menu_callback_t;

typedef struct _cef_before_download_callback_t {
  cef_base_t base;
  // The call that actually lets a download proceed. With an empty download_path the engine uses
  // the suggested name in the temporary directory; show_dialog nonzero asks the user for a place,
  // starting from the given path.
  void(CEF_CALLBACK* cont)(struct _cef_before_download_callback_t* self,
                           const cef_string_t* download_path, int show_dialog);
} cef_before_download_callback_t;

typedef struct _cef_download_item_callback_t {
  cef_base_t base;
  // This object comes with progress updates and can be kept to stop, pause or resume the download
  // later, for example from a button. It controls the one download it was delivered with.
  void(CEF_CALLBACK* cancel)(struct _cef_download_item_callback_t* self);
  void(CEF_CALLBACK* pause)(struct _cef_download_item_callback_t* self);
  void(CEF_CALLBACK* resume)(struct _cef_download_item_callback_t* self);
} cef_download_item_callback_t;

typedef struct _cef_file_dialog_callback_t {
  cef_base_t base;
  // selected_accept_filter is an index from 0 into the accept_filters passed to on_file_dialog.
  // file_paths is a list made by the caller, holding one path or several depending on the mode.
  void(CEF_CALLBACK* cont)(struct _cef_file_dialog_callback_t* self, int selected_accept_filter,
                           cef_string_list_t file_paths);
  void(CEF_CALLBACK* cancel)(struct _cef_file_dialog_callback_t* self);
} cef_file_dialog_callback_t;

// ---- Browser, host, frame --------------------------------------------------

typedef struct _cef_browser_t {
  // The same browser has such an object in both the browser and the render process. Many of these
  // slots work in either, while the host is available in the browser process alone.
  cef_base_t base;
  // The result carries a reference that the caller must release, as do the frame getters below. In
  // the render process there is no host, so a null result has to be expected there.
  struct _cef_browser_host_t*(CEF_CALLBACK* get_host)(struct _cef_browser_t* self);
  int(CEF_CALLBACK* can_go_back)(struct _cef_browser_t* self);
  void(CEF_CALLBACK* go_back)(struct _cef_browser_t* self);
  int(CEF_CALLBACK* can_go_forward)(struct _cef_browser_t* self);
  void(CEF_CALLBACK* go_forward)(struct _cef_browser_t* self);
  int(CEF_CALLBACK* is_loading)(struct _cef_browser_t* self);
  void(CEF_CALLBACK* reload)(struct _cef_browser_t* self);
  void(CEF_CALLBACK* reload_ignore_cache)(struct _cef_browser_t* self);
  void(CEF_CALLBACK* stop_load)(struct _cef_browser_t* self);
  // A number that stays the same for the life of the browser and agrees between processes. It
  // suits lookups better than the pointer, because the engine may hand out different wrapper
  // pointers for one browser.
  int(CEF_CALLBACK* get_identifier)(struct _cef_browser_t* self);
  // Compares the underlying browsers, which comparing pointers does not do reliably. The argument
  // `that` takes a reference with it, so a caller who still needs the object has to add one before
  // the call.
  int(CEF_CALLBACK* is_same)(struct _cef_browser_t* self, struct _cef_browser_t* that);
  int(CEF_CALLBACK* is_popup)(struct _cef_browser_t* self);
  int(CEF_CALLBACK* has_document)(struct _cef_browser_t* self);
  struct _cef_frame_t*(CEF_CALLBACK* get_main_frame)(struct _cef_browser_t* self);
  struct _cef_frame_t*(CEF_CALLBACK* get_focused_frame)(struct _cef_browser_t* self);
  // Takes the 64-bit number from the frame's get_identifier. Storing that number in an int would
  // cut it off and the lookup would then miss.
  struct _cef_frame_t*(CEF_CALLBACK* get_frame_byident)(struct _cef_browser_t* self,
                                                        int64_t identifier);
  struct _cef_frame_t*(CEF_CALLBACK* get_frame)(struct _cef_browser_t* self,
                                                const cef_string_t* name);
  size_t(CEF_CALLBACK* get_frame_count)(struct _cef_browser_t* self);
  // identifiersCount works in both directions: on entry it gives the room in the array, on return
  // the number written. Get the room from get_frame_count first, and read the count again
  // afterwards, since frames can come and go between the two calls.
  void(CEF_CALLBACK* get_frame_identifiers)(struct _cef_browser_t* self, size_t* identifiersCount,
                                            int64_t* identifiers);
  void(CEF_CALLBACK* get_frame_names)(struct _cef_browser_t* self, cef_string_list_t names);
  // In this version process messages travel through the browser, not a frame.
  int(CEF_CALLBACK* send_process_message)(struct _cef_browser_t* self,
                                          cef_process_id_t target_process,
                                          struct _cef_process_message_t* message);
} cef_browser_t;

// This version has no audio mute on the host.
typedef struct _cef_browser_host_t {
  cef_base_t base;
  struct _cef_browser_t*(CEF_CALLBACK* get_browser)(struct _cef_browser_host_t* self);
  // With force_close 0 the page may object through its unload handler, which leads to
  // on_before_unload_dialog, and the closing can be called off. A nonzero value skips that
  // question. In either case the end of the browser is on_before_close and not the return of this
  // call.
  void(CEF_CALLBACK* close_browser)(struct _cef_browser_host_t* self, int force_close);
  void(CEF_CALLBACK* set_focus)(struct _cef_browser_host_t* self, int focus);
  void(CEF_CALLBACK* set_window_visibility)(struct _cef_browser_host_t* self, int visible);
  // Null when the browser draws without a native window. Windows code that resizes or focuses the
  // browser needs to test this first.
  cef_window_handle_t(CEF_CALLBACK* get_window_handle)(struct _cef_browser_host_t* self);
  cef_window_handle_t(CEF_CALLBACK* get_opener_window_handle)(struct _cef_browser_host_t* self);
  struct _cef_client_t*(CEF_CALLBACK* get_client)(struct _cef_browser_host_t* self);
  struct _cef_request_context_t*(CEF_CALLBACK* get_request_context)(
      struct _cef_browser_host_t* self);
  // A logarithmic level, not a percentage: 0 is normal size, and each whole step multiplies by
  // 1.2. Level 2 is thus 1.2 × 1.2 = 1.44, or 144%, and a negative level makes the page smaller.
  double(CEF_CALLBACK* get_zoom_level)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* set_zoom_level)(struct _cef_browser_host_t* self, double zoomLevel);
  // Returns at once; the chosen files arrive later through callback. The mode combines a kind and
  // flags as described by cef_file_dialog_mode_t, and accept_filters stays the caller's list to
  // free.
  void(CEF_CALLBACK* run_file_dialog)(struct _cef_browser_host_t* self, cef_file_dialog_mode_t mode,
                                      const cef_string_t* title,
                                      const cef_string_t* default_file_path,
                                      cef_string_list_t accept_filters, int selected_accept_filter,
                                      struct _cef_run_file_dialog_callback_t* callback);
  // Starts a download without a link having been clicked. It then takes the usual way through the
  // download handler, so without an answer in on_before_download nothing is saved.
  void(CEF_CALLBACK* start_download)(struct _cef_browser_host_t* self, const cef_string_t* url);
  void(CEF_CALLBACK* print)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* print_to_pdf)(struct _cef_browser_host_t* self, const cef_string_t* path,
                                   const struct _cef_pdf_print_settings_t* settings,
                                   struct _cef_pdf_print_callback_t* callback);
  // findNext is 0 for a new search and nonzero to move on in the current one. Results are reported
  // to the client's find handler, not returned, and identifier tells apart searches that overlap.
  void(CEF_CALLBACK* find)(struct _cef_browser_host_t* self, int identifier,
                           const cef_string_t* searchText, int forward, int matchCase,
                           int findNext);
  void(CEF_CALLBACK* stop_finding)(struct _cef_browser_host_t* self, int clearSelection);
  // Passing a client gives the tools window handlers of its own. The records are read for the
  // creation of the window, so windowInfo and settings need the same zeroing and size as for an
  // ordinary browser.
  void(CEF_CALLBACK* show_dev_tools)(struct _cef_browser_host_t* self,
                                     const cef_window_info_t* windowInfo,
                                     struct _cef_client_t* client,
                                     const cef_browser_settings_t* settings,
                                     const cef_point_t* inspect_element_at);
  void(CEF_CALLBACK* close_dev_tools)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* get_navigation_entries)(struct _cef_browser_host_t* self,
                                             struct _cef_navigation_entry_visitor_t* visitor,
                                             int current_only);
  void(CEF_CALLBACK* set_mouse_cursor_change_disabled)(struct _cef_browser_host_t* self,
                                                       int disabled);
  int(CEF_CALLBACK* is_mouse_cursor_change_disabled)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* replace_misspelling)(struct _cef_browser_host_t* self,
                                          const cef_string_t* word);
  void(CEF_CALLBACK* add_word_to_dictionary)(struct _cef_browser_host_t* self,
                                             const cef_string_t* word);
  // From here on most slots serve browsers without a native window, where the client forwards size
  // changes, input and focus itself. In a browser with a window the operating system delivers
  // these.
  int(CEF_CALLBACK* is_window_rendering_disabled)(struct _cef_browser_host_t* self);
  // Carries no size; the engine answers by asking the render handler for the current view
  // rectangle. Update the value returned there before making this call, or the old size is used
  // again.
  void(CEF_CALLBACK* was_resized)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* was_hidden)(struct _cef_browser_host_t* self, int hidden);
  void(CEF_CALLBACK* notify_screen_info_changed)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* invalidate)(struct _cef_browser_host_t* self, cef_paint_element_type_t type);
  // Text entry needs a KEYEVENT_CHAR event besides the key down and key up, since the latter two
  // alone move the cursor or trigger shortcuts but insert no letter.
  void(CEF_CALLBACK* send_key_event)(struct _cef_browser_host_t* self,
                                     const cef_key_event_t* event);
  // A click takes two calls, one with mouseUp 0 and one with 1, both at the same place. A double
  // click is marked by clickCount 2; the engine does not work that out from the timing.
  void(CEF_CALLBACK* send_mouse_click_event)(struct _cef_browser_host_t* self,
                                             const cef_mouse_event_t* event,
                                             cef_mouse_button_type_t type, int mouseUp,
                                             int clickCount);
  // mouseLeave nonzero says that the pointer has left the view. Without that call the element last
  // under the pointer keeps its hover look.
  void(CEF_CALLBACK* send_mouse_move_event)(struct _cef_browser_host_t* self,
                                            const cef_mouse_event_t* event, int mouseLeave);
  void(CEF_CALLBACK* send_mouse_wheel_event)(struct _cef_browser_host_t* self,
                                             const cef_mouse_event_t* event, int deltaX,
                                             int deltaY);
  void(CEF_CALLBACK* send_focus_event)(struct _cef_browser_host_t* self, int setFocus);
  void(CEF_CALLBACK* send_capture_lost_event)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* notify_move_or_resize_started)(struct _cef_browser_host_t* self);
  int(CEF_CALLBACK* get_windowless_frame_rate)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* set_windowless_frame_rate)(struct _cef_browser_host_t* self, int frame_rate);
  // Meant for another platform, but its place must be kept. Leaving it out would move each later
  // slot up by one, so that drag_target_drag_enter would call the function before it.
  void*(CEF_CALLBACK* get_nstext_input_context)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* handle_key_event_before_text_input_client)(struct _cef_browser_host_t* self,
                                                                cef_event_handle_t keyEvent);
  void(CEF_CALLBACK* handle_key_event_after_text_input_client)(struct _cef_browser_host_t* self,
                                                               cef_event_handle_t keyEvent);
  // The first of a fixed order: enter, then drag over as often as the pointer moves, then either
  // leave or drop. The later calls have no drag_data of their own and rely on what was given here.
  void(CEF_CALLBACK* drag_target_drag_enter)(struct _cef_browser_host_t* self,
                                             struct _cef_drag_data_t* drag_data,
                                             const cef_mouse_event_t* event,
                                             cef_drag_operations_mask_t allowed_ops);
  void(CEF_CALLBACK* drag_target_drag_over)(struct _cef_browser_host_t* self,
                                            const cef_mouse_event_t* event,
                                            cef_drag_operations_mask_t allowed_ops);
  void(CEF_CALLBACK* drag_target_drag_leave)(struct _cef_browser_host_t* self);
  void(CEF_CALLBACK* drag_target_drop)(struct _cef_browser_host_t* self,
                                       const cef_mouse_event_t* event);
  // Tells the page where a drag that it started came to an end and which operation was done, 0
  // meaning none. drag_source_system_drag_ended then closes the drag as a whole.
  void(CEF_CALLBACK* drag_source_ended_at)(struct _cef_browser_host_t* self, int x, int y,
                                           cef_drag_operations_mask_t op);
  void(CEF_CALLBACK* drag_source_system_drag_ended)(struct _cef_browser_host_t* self);
} cef_browser_host_t;

typedef struct _cef_frame_t {
  cef_base_t base;
  // A frame object can outlive the frame when the page navigates or removes it. Check this before
  // using a frame that was kept from an earlier callback.
  int(CEF_CALLBACK* is_valid)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* undo)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* redo)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* cut)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* copy)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* paste)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* del)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* select_all)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* view_source)(struct _cef_frame_t* self);
  // Returns before the text is there. The visitor receives it later, so the object passed in must
  // stay alive through the reference it carries. get_text works the same way.
  void(CEF_CALLBACK* get_source)(struct _cef_frame_t* self, struct _cef_string_visitor_t* visitor);
  void(CEF_CALLBACK* get_text)(struct _cef_frame_t* self, struct _cef_string_visitor_t* visitor);
  void(CEF_CALLBACK* load_request)(struct _cef_frame_t* self, struct _cef_request_t* request);
  void(CEF_CALLBACK* load_url)(struct _cef_frame_t* self, const cef_string_t* url);
  void(CEF_CALLBACK* load_string)(struct _cef_frame_t* self, const cef_string_t* string_val,
                                  const cef_string_t* url);
  // Sends the code to be run and gives neither a result nor an error back; a result has to come
  // through a process message. script_url and start_line appear in error reports only and do not
  // load anything.
  void(CEF_CALLBACK* execute_java_script)(struct _cef_frame_t* self, const cef_string_t* code,
                                          const cef_string_t* script_url, int start_line);
  int(CEF_CALLBACK* is_main)(struct _cef_frame_t* self);
  int(CEF_CALLBACK* is_focused)(struct _cef_frame_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_name)(struct _cef_frame_t* self);
  int64_t(CEF_CALLBACK* get_identifier)(struct _cef_frame_t* self);
  // Null for the main frame, which ends a walk upwards through the parents. Each step returns a
  // new reference, so the one from the step before has to be released.
  struct _cef_frame_t*(CEF_CALLBACK* get_parent)(struct _cef_frame_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_url)(struct _cef_frame_t* self);
  struct _cef_browser_t*(CEF_CALLBACK* get_browser)(struct _cef_frame_t* self);
  // Works only in the render process, where the script engine lives. Browser process code that
  // needs a value from the page must ask for it by message.
  struct _cef_v8context_t*(CEF_CALLBACK* get_v8context)(struct _cef_frame_t* self);
  void(CEF_CALLBACK* visit_dom)(struct _cef_frame_t* self, struct _cef_domvisitor_t* visitor);
} cef_frame_t;

typedef struct _cef_request_t {
  cef_base_t base;
  // Nonzero for a request that may not be changed, as with one that merely reports a navigation.
  // The setters return nothing, so a change that is ignored would otherwise go unnoticed.
  int(CEF_CALLBACK* is_read_only)(struct _cef_request_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_url)(struct _cef_request_t* self);
  void(CEF_CALLBACK* set_url)(struct _cef_request_t* self, const cef_string_t* url);
  cef_string_userfree_t(CEF_CALLBACK* get_method)(struct _cef_request_t* self);
  void(CEF_CALLBACK* set_method)(struct _cef_request_t* self, const cef_string_t* method);
  struct _cef_post_data_t*(CEF_CALLBACK* get_post_data)(struct _cef_request_t* self);
  void(CEF_CALLBACK* set_post_data)(struct _cef_request_t* self, struct _cef_post_data_t* postData);
  // Fills a multimap that the caller creates and frees. Changing a header means reading all of
  // them, editing the map and writing it back with set_header_map, since setting replaces the
  // whole set.
  void(CEF_CALLBACK* get_header_map)(struct _cef_request_t* self, cef_string_multimap_t headerMap);
  void(CEF_CALLBACK* set_header_map)(struct _cef_request_t* self, cef_string_multimap_t headerMap);
  void(CEF_CALLBACK* set)(struct _cef_request_t* self, const cef_string_t* url,
                          const cef_string_t* method, struct _cef_post_data_t* postData,
                          cef_string_multimap_t headerMap);
  int(CEF_CALLBACK* get_flags)(struct _cef_request_t* self);
  void(CEF_CALLBACK* set_flags)(struct _cef_request_t* self, int flags);
  cef_string_userfree_t(CEF_CALLBACK* get_first_party_for_cookies)(struct _cef_request_t* self);
  void(CEF_CALLBACK* set_first_party_for_cookies)(struct _cef_request_t* self,
                                                  const cef_string_t* url);
  cef_resource_type_t(CEF_CALLBACK* get_resource_type)(struct _cef_request_t* self);
  cef_transition_type_t(CEF_CALLBACK* get_transition_type)(struct _cef_request_t* self);
  // An identifier that stays the same for the request, so that a redirect or response can be
  // matched with the call made before the load. It is unsigned 64-bit, unlike the frame's signed
  // one.
  uint64_t(CEF_CALLBACK* get_identifier)(struct _cef_request_t* self);
} cef_request_t;

typedef struct _cef_request_context_t {
  cef_base_t base;
  // Asks whether two pointers mean the same context, while is_sharing_with below asks whether two
  // contexts use the same storage. Two contexts that differ can still share their cookies and
  // cache.
  int(CEF_CALLBACK* is_same)(struct _cef_request_context_t* self,
                             struct _cef_request_context_t* other);
  int(CEF_CALLBACK* is_sharing_with)(struct _cef_request_context_t* self,
                                     struct _cef_request_context_t* other);
  int(CEF_CALLBACK* is_global)(struct _cef_request_context_t* self);
  struct _cef_request_context_handler_t*(CEF_CALLBACK* get_handler)(
      struct _cef_request_context_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_cache_path)(struct _cef_request_context_t* self);
  // The result comes with a reference. If a callback is given, it runs once the storage is ready,
  // so a read that must see the stored cookies should wait for it.
  struct _cef_cookie_manager_t*(CEF_CALLBACK* get_default_cookie_manager)(
      struct _cef_request_context_t* self, struct _cef_completion_callback_t* callback);
  // One factory serves a scheme and domain pair; an empty domain stands for all domains of the
  // scheme. The factory's reference goes to the engine, which keeps it until it is replaced or
  // clear_scheme_handler_factories is called.
  int(CEF_CALLBACK* register_scheme_handler_factory)(struct _cef_request_context_t* self,
                                                     const cef_string_t* scheme_name,
                                                     const cef_string_t* domain_name,
                                                     struct _cef_scheme_handler_factory_t* factory);
  int(CEF_CALLBACK* clear_scheme_handler_factories)(struct _cef_request_context_t* self);
  void(CEF_CALLBACK* purge_plugin_list_cache)(struct _cef_request_context_t* self,
                                              int reload_pages);
} cef_request_context_t;

// In this version the cookie calls take a completion callback (may be null).
typedef struct _cef_cookie_manager_t {
  cef_base_t base;
  void(CEF_CALLBACK* set_supported_schemes)(struct _cef_cookie_manager_t* self,
                                            cef_string_list_t schemes,
                                            struct _cef_completion_callback_t* callback);
  // Visits the cookies on another thread after returning, and a result of 0 means that they cannot
  // be accessed. With no cookies stored the visitor is not called at all, so waiting for a first
  // visit could last forever.
  int(CEF_CALLBACK* visit_all_cookies)(struct _cef_cookie_manager_t* self,
                                       struct _cef_cookie_visitor_t* visitor);
  int(CEF_CALLBACK* visit_url_cookies)(struct _cef_cookie_manager_t* self, const cef_string_t* url,
                                       int includeHttpOnly, struct _cef_cookie_visitor_t* visitor);
  int(CEF_CALLBACK* set_cookie)(struct _cef_cookie_manager_t* self, const cef_string_t* url,
                                const struct _cef_cookie_t* cookie,
                                struct _cef_set_cookie_callback_t* callback);
  // The scope follows from which strings are empty. An empty url deletes the cookies of all hosts,
  // a url without a name deletes the host cookies of that address, and both together delete the
  // named cookie. Passing an empty url by mistake thus clears everything.
  int(CEF_CALLBACK* delete_cookies)(struct _cef_cookie_manager_t* self, const cef_string_t* url,
                                    const cef_string_t* cookie_name,
                                    struct _cef_delete_cookies_callback_t* callback);
  int(CEF_CALLBACK* set_storage_path)(struct _cef_cookie_manager_t* self, const cef_string_t* path,
                                      int persist_session_cookies,
                                      struct _cef_completion_callback_t* callback);
  // Writes cookies held in memory to disk. The work is finished when the callback runs and not
  // when this returns, which matters if the process is about to end.
  int(CEF_CALLBACK* flush_store)(struct _cef_cookie_manager_t* self,
                                 struct _cef_completion_callback_t* callback);
} cef_cookie_manager_t;

// ---- Context menus, downloads ------------------------------------------------

typedef struct _cef_context_menu_params_t {
  // The circumstances of one right click. The object belongs to that menu, so read what a later
  // command needs and keep the strings instead of the object.
  cef_base_t base;
  int(CEF_CALLBACK* get_xcoord)(struct _cef_context_menu_params_t* self);
  int(CEF_CALLBACK* get_ycoord)(struct _cef_context_menu_params_t* self);
  // A combination of bits, so test it with &. It tells which getters have something to say;
  // get_link_url, for example, is useful only with the link bit set.
  cef_context_menu_type_flags_t(CEF_CALLBACK* get_type_flags)(
      struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_link_url)(struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_unfiltered_link_url)(
      struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_source_url)(struct _cef_context_menu_params_t* self);
  int(CEF_CALLBACK* has_image_contents)(struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_page_url)(struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_frame_url)(struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_frame_charset)(struct _cef_context_menu_params_t* self);
  cef_context_menu_media_type_t(CEF_CALLBACK* get_media_type)(
      struct _cef_context_menu_params_t* self);
  cef_context_menu_media_state_flags_t(CEF_CALLBACK* get_media_state_flags)(
      struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_selection_text)(struct _cef_context_menu_params_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_misspelled_word)(struct _cef_context_menu_params_t* self);
  // Adds the suggestions to a list that the caller creates and frees, and returns nonzero if there
  // are any. They belong to the word from get_misspelled_word.
  int(CEF_CALLBACK* get_dictionary_suggestions)(struct _cef_context_menu_params_t* self,
                                                cef_string_list_t suggestions);
  int(CEF_CALLBACK* is_editable)(struct _cef_context_menu_params_t* self);
  int(CEF_CALLBACK* is_spell_check_enabled)(struct _cef_context_menu_params_t* self);
  cef_context_menu_edit_state_flags_t(CEF_CALLBACK* get_edit_state_flags)(
      struct _cef_context_menu_params_t* self);
  int(CEF_CALLBACK* is_custom_menu)(struct _cef_context_menu_params_t* self);
  int(CEF_CALLBACK* is_pepper_menu)(struct _cef_context_menu_params_t* self);
} cef_context_menu_params_t;

// Most operations come in two forms, one taking a command id and one, ending in _at, taking a
// position from 0. Both are plain ints, so the compiler does not notice an id passed as a
// position. Positions shift on insertion and removal, whereas ids stay.
typedef struct _cef_menu_model_t {
  cef_base_t base;
  int(CEF_CALLBACK* clear)(struct _cef_menu_model_t* self);
  int(CEF_CALLBACK* get_count)(struct _cef_menu_model_t* self);
  int(CEF_CALLBACK* add_separator)(struct _cef_menu_model_t* self);
  int(CEF_CALLBACK* add_item)(struct _cef_menu_model_t* self, int command_id,
                              const cef_string_t* label);
  int(CEF_CALLBACK* add_check_item)(struct _cef_menu_model_t* self, int command_id,
                                    const cef_string_t* label);
  // Items with the same group_id exclude one another, so checking one clears the mark on the
  // others. Two unrelated sets in one menu need different numbers.
  int(CEF_CALLBACK* add_radio_item)(struct _cef_menu_model_t* self, int command_id,
                                    const cef_string_t* label, int group_id);
  // Returns the new, empty submenu with a reference for the caller, who fills it and then releases
  // it. command_id identifies the entry in the parent menu.
  struct _cef_menu_model_t*(CEF_CALLBACK* add_sub_menu)(struct _cef_menu_model_t* self,
                                                        int command_id, const cef_string_t* label);
  int(CEF_CALLBACK* insert_separator_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* insert_item_at)(struct _cef_menu_model_t* self, int index, int command_id,
                                    const cef_string_t* label);
  int(CEF_CALLBACK* insert_check_item_at)(struct _cef_menu_model_t* self, int index, int command_id,
                                          const cef_string_t* label);
  int(CEF_CALLBACK* insert_radio_item_at)(struct _cef_menu_model_t* self, int index, int command_id,
                                          const cef_string_t* label, int group_id);
  struct _cef_menu_model_t*(CEF_CALLBACK* insert_sub_menu_at)(struct _cef_menu_model_t* self,
                                                              int index, int command_id,
                                                              const cef_string_t* label);
  int(CEF_CALLBACK* remove)(struct _cef_menu_model_t* self, int command_id);
  // When removing several entries by position, go from the last to the first. Removing position 2
  // moves the old 3 to 2, so counting upwards would pass over it.
  int(CEF_CALLBACK* remove_at)(struct _cef_menu_model_t* self, int index);
  // Returns -1 when no entry has the id. Test for that before using the result with one of the _at
  // slots.
  int(CEF_CALLBACK* get_index_of)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* get_command_id_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* set_command_id_at)(struct _cef_menu_model_t* self, int index, int command_id);
  cef_string_userfree_t(CEF_CALLBACK* get_label)(struct _cef_menu_model_t* self, int command_id);
  cef_string_userfree_t(CEF_CALLBACK* get_label_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* set_label)(struct _cef_menu_model_t* self, int command_id,
                               const cef_string_t* label);
  int(CEF_CALLBACK* set_label_at)(struct _cef_menu_model_t* self, int index,
                                  const cef_string_t* label);
  cef_menu_item_type_t(CEF_CALLBACK* get_type)(struct _cef_menu_model_t* self, int command_id);
  cef_menu_item_type_t(CEF_CALLBACK* get_type_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* get_group_id)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* get_group_id_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* set_group_id)(struct _cef_menu_model_t* self, int command_id, int group_id);
  int(CEF_CALLBACK* set_group_id_at)(struct _cef_menu_model_t* self, int index, int group_id);
  struct _cef_menu_model_t*(CEF_CALLBACK* get_sub_menu)(struct _cef_menu_model_t* self,
                                                        int command_id);
  struct _cef_menu_model_t*(CEF_CALLBACK* get_sub_menu_at)(struct _cef_menu_model_t* self,
                                                           int index);
  int(CEF_CALLBACK* is_visible)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* is_visible_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* set_visible)(struct _cef_menu_model_t* self, int command_id, int visible);
  int(CEF_CALLBACK* set_visible_at)(struct _cef_menu_model_t* self, int index, int visible);
  int(CEF_CALLBACK* is_enabled)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* is_enabled_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* set_enabled)(struct _cef_menu_model_t* self, int command_id, int enabled);
  int(CEF_CALLBACK* set_enabled_at)(struct _cef_menu_model_t* self, int index, int enabled);
  int(CEF_CALLBACK* is_checked)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* is_checked_at)(struct _cef_menu_model_t* self, int index);
  int(CEF_CALLBACK* set_checked)(struct _cef_menu_model_t* self, int command_id, int checked);
  int(CEF_CALLBACK* set_checked_at)(struct _cef_menu_model_t* self, int index, int checked);
  int(CEF_CALLBACK* has_accelerator)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* has_accelerator_at)(struct _cef_menu_model_t* self, int index);
  // The three modifiers are separate ints and not cef_event_flags_t bits. The shortcut belongs to
  // the menu entry; passing a flag set such as 6 as shift_pressed would merely count as "yes".
  int(CEF_CALLBACK* set_accelerator)(struct _cef_menu_model_t* self, int command_id, int key_code,
                                     int shift_pressed, int ctrl_pressed, int alt_pressed);
  int(CEF_CALLBACK* set_accelerator_at)(struct _cef_menu_model_t* self, int index, int key_code,
                                        int shift_pressed, int ctrl_pressed, int alt_pressed);
  int(CEF_CALLBACK* remove_accelerator)(struct _cef_menu_model_t* self, int command_id);
  int(CEF_CALLBACK* remove_accelerator_at)(struct _cef_menu_model_t* self, int index);
  // Writes to the four pointers and returns nonzero if the entry has a shortcut. On a 0 result the
  // variables should not be relied on.
  int(CEF_CALLBACK* get_accelerator)(struct _cef_menu_model_t* self, int command_id, int* key_code,
                                     int* shift_pressed, int* ctrl_pressed, int* alt_pressed);
  int(CEF_CALLBACK* get_accelerator_at)(struct _cef_menu_model_t* self, int index, int* key_code,
                                        int* shift_pressed, int* ctrl_pressed, int* alt_pressed);
} cef_menu_model_t;

typedef struct _cef_download_item_t {
  cef_base_t base;
  // When this is 0 the other slots must not be called. An item is meant for the callback in which
  // it arrives, so copy the id and the figures instead of keeping the item.
  int(CEF_CALLBACK* is_valid)(struct _cef_download_item_t* self);
  int(CEF_CALLBACK* is_in_progress)(struct _cef_download_item_t* self);
  int(CEF_CALLBACK* is_complete)(struct _cef_download_item_t* self);
  int(CEF_CALLBACK* is_canceled)(struct _cef_download_item_t* self);
  int64_t(CEF_CALLBACK* get_current_speed)(struct _cef_download_item_t* self);
  // Is -1 when the total size is unknown, because a server may leave it out. A progress bar needs
  // a case for that instead of drawing a negative width.
  int(CEF_CALLBACK* get_percent_complete)(struct _cef_download_item_t* self);
  // Sizes are 64-bit because a download can exceed 2 GB; an int would overflow there. The same
  // applies to the received bytes and the speed.
  int64_t(CEF_CALLBACK* get_total_bytes)(struct _cef_download_item_t* self);
  int64_t(CEF_CALLBACK* get_received_bytes)(struct _cef_download_item_t* self);
  cef_time_t(CEF_CALLBACK* get_start_time)(struct _cef_download_item_t* self);
  cef_time_t(CEF_CALLBACK* get_end_time)(struct _cef_download_item_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_full_path)(struct _cef_download_item_t* self);
  // The key for matching later updates with a download that the client already shows. Names and
  // addresses can repeat between downloads, but the id does not.
  uint32_t(CEF_CALLBACK* get_id)(struct _cef_download_item_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_url)(struct _cef_download_item_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_original_url)(struct _cef_download_item_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_suggested_file_name)(struct _cef_download_item_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_content_disposition)(struct _cef_download_item_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_mime_type)(struct _cef_download_item_t* self);
} cef_download_item_t;

// ---- The client and its handlers ---------------------------------------------

typedef struct _cef_life_span_handler_t {
  // Follows a browser from the request for a popup, through creation, to its end. Pairing
  // on_after_created with on_before_close gives a reliable count of open browsers, which is needed
  // to know when the message loop may stop.
  cef_base_t base;
  // A nonzero result stops the popup. Otherwise windowInfo, client, settings and
  // no_javascript_access may be changed in place; they reach a bound method as raw pointers.
  // Storing another client in *client gives the engine a reference, so that one has to be added.
  // The call comes on the IO thread, not the UI thread.
  int(CEF_CALLBACK* on_before_popup)(struct _cef_life_span_handler_t* self,
                                     struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                     const cef_string_t* target_url,
                                     const cef_string_t* target_frame_name,
                                     cef_window_open_disposition_t target_disposition,
                                     int user_gesture, const cef_popup_features_t* popupFeatures,
                                     cef_window_info_t* windowInfo, struct _cef_client_t** client,
                                     cef_browser_settings_t* settings, int* no_javascript_access);
  // The first moment at which the new browser can be used. A client that keeps it here must let go
  // of it in on_before_close.
  void(CEF_CALLBACK* on_after_created)(struct _cef_life_span_handler_t* self,
                                       struct _cef_browser_t* browser);
  int(CEF_CALLBACK* run_modal)(struct _cef_life_span_handler_t* self,
                               struct _cef_browser_t* browser);
  // Returning 0 lets the engine go on and send a close message to the window that contains the
  // browser. Returning nonzero means that the client handles this itself; if it then does nothing,
  // the browser stays open.
  int(CEF_CALLBACK* do_close)(struct _cef_life_span_handler_t* self,
                              struct _cef_browser_t* browser);
  // The last callback for this browser. Release each kept reference to the browser and its host
  // here, because a leftover one hinders the engine's shutdown.
  void(CEF_CALLBACK* on_before_close)(struct _cef_life_span_handler_t* self,
                                      struct _cef_browser_t* browser);
} cef_life_span_handler_t;

// Offered in two places, by the client in the browser process and by the render process handler. A
// bound object is called in whichever process asked for it, so it must not assume the thread or
// the state of the other.
typedef struct _cef_load_handler_t {
  cef_base_t base;
  // Speaks of the browser as a whole and comes once when loading starts and once when it ends,
  // however many frames there are. It fits a spinner and the back and forward buttons, while
  // on_load_start and on_load_end come for single frames.
  void(CEF_CALLBACK* on_loading_state_change)(struct _cef_load_handler_t* self,
                                              struct _cef_browser_t* browser, int isLoading,
                                              int canGoBack, int canGoForward);
  void(CEF_CALLBACK* on_load_start)(struct _cef_load_handler_t* self,
                                    struct _cef_browser_t* browser, struct _cef_frame_t* frame);
  // Also comes for frames inside the page, so test is_main before treating the page as done. An
  // error page from a server counts as a load that ended, with its status, such as 404, in
  // httpStatusCode.
  void(CEF_CALLBACK* on_load_end)(struct _cef_load_handler_t* self, struct _cef_browser_t* browser,
                                  struct _cef_frame_t* frame, int httpStatusCode);
  // ERR_ABORTED, which is -3, is reported when a navigation is stopped or replaced by another one
  // or turned into a download. Showing an error page for it would disturb an ordinary action, so
  // it usually needs a case of its own.
  void(CEF_CALLBACK* on_load_error)(struct _cef_load_handler_t* self,
                                    struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                    cef_errorcode_t errorCode, const cef_string_t* errorText,
                                    const cef_string_t* failedUrl);
} cef_load_handler_t;

typedef struct _cef_display_handler_t {
  cef_base_t base;
  // Arrives for any frame whose address changes; an address bar should react to the main frame
  // alone.
  void(CEF_CALLBACK* on_address_change)(struct _cef_display_handler_t* self,
                                        struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                        const cef_string_t* url);
  void(CEF_CALLBACK* on_title_change)(struct _cef_display_handler_t* self,
                                      struct _cef_browser_t* browser, const cef_string_t* title);
  // icon_urls is the engine's list handle, passed on as it is. Copy the strings out during the
  // call, because the list is not the client's to keep or free.
  void(CEF_CALLBACK* on_favicon_urlchange)(struct _cef_display_handler_t* self,
                                           struct _cef_browser_t* browser,
                                           cef_string_list_t icon_urls);
  void(CEF_CALLBACK* on_fullscreen_mode_change)(struct _cef_display_handler_t* self,
                                                struct _cef_browser_t* browser, int fullscreen);
  // text is not const, so Receive leaves it as a raw pointer that can be read and changed in
  // place. A nonzero result means that the client shows the tooltip itself. When replacing the
  // text, clear the old value first so that its buffer is not lost.
  int(CEF_CALLBACK* on_tooltip)(struct _cef_display_handler_t* self, struct _cef_browser_t* browser,
                                cef_string_t* text);
  void(CEF_CALLBACK* on_status_message)(struct _cef_display_handler_t* self,
                                        struct _cef_browser_t* browser, const cef_string_t* value);
  // A nonzero result keeps the message out of the engine's own console output. A client that only
  // logs messages should return 0.
  int(CEF_CALLBACK* on_console_message)(struct _cef_display_handler_t* self,
                                        struct _cef_browser_t* browser, const cef_string_t* message,
                                        const cef_string_t* source, int line);
} cef_display_handler_t;

// There is no resource-request-handler getter in this version: the engine
// asks get_resource_handler directly (null = the engine loads the resource).
// The certificate of a connection refused for its certificate; the client
// only releases it.
typedef struct _cef_sslinfo_t {
  // The reference that arrives with ssl_info is adopted by the thunk, even if the bound method
  // ignores the argument.
  cef_base_t base;
  struct _cef_sslcert_principal_t*(CEF_CALLBACK* get_subject)(struct _cef_sslinfo_t* self);
  struct _cef_sslcert_principal_t*(CEF_CALLBACK* get_issuer)(struct _cef_sslinfo_t* self);
  struct _cef_binary_value_t*(CEF_CALLBACK* get_serial_number)(struct _cef_sslinfo_t* self);
  cef_time_t(CEF_CALLBACK* get_valid_start)(struct _cef_sslinfo_t* self);
  cef_time_t(CEF_CALLBACK* get_valid_expiry)(struct _cef_sslinfo_t* self);
  struct _cef_binary_value_t*(CEF_CALLBACK* get_derencoded)(struct _cef_sslinfo_t* self);
  struct _cef_binary_value_t*(CEF_CALLBACK* get_pemencoded)(struct _cef_sslinfo_t* self);
} cef_sslinfo_t;

typedef struct _cef_request_handler_t {
  cef_base_t base;
  // A nonzero result cancels the navigation and 0 lets it go on. It comes again for a redirect,
  // with is_redirect set, so a rule on addresses is applied to the final one as well as the first.
  int(CEF_CALLBACK* on_before_browse)(struct _cef_request_handler_t* self,
                                      struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                      struct _cef_request_t* request, int is_redirect);
  // Asked for navigations that would open somewhere other than the current place, as with a middle
  // click. Nonzero cancels; with 0 the address is opened in the browser from which the request
  // came.
  int(CEF_CALLBACK* on_open_urlfrom_tab)(struct _cef_request_handler_t* self,
                                         struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                         const cef_string_t* target_url,
                                         cef_window_open_disposition_t target_disposition,
                                         int user_gesture);
  // Runs on the IO thread for each resource, so slow work here delays the whole page.
  // RV_CONTINUE_ASYNC holds the request until callback is answered, and the callback must then be
  // kept; with the other two results it is not needed. The thunk casts the bound method's result
  // to cef_return_value_t.
  cef_return_value_t(CEF_CALLBACK* on_before_resource_load)(
      struct _cef_request_handler_t* self, struct _cef_browser_t* browser,
      struct _cef_frame_t* frame, struct _cef_request_t* request,
      struct _cef_request_callback_t* callback);
  // It takes more than self, so ShareThunk does not match and the slot is filled with Bind. A
  // nonnull result must already carry a reference for the engine, which the bound method has to
  // provide itself.
  struct _cef_resource_handler_t*(CEF_CALLBACK* get_resource_handler)(
      struct _cef_request_handler_t* self, struct _cef_browser_t* browser,
      struct _cef_frame_t* frame, struct _cef_request_t* request);
  // new_url holds the redirect's target and can be replaced to send the request elsewhere. Since
  // it is not const it arrives raw, and the old text has to be cleared before another is put in.
  void(CEF_CALLBACK* on_resource_redirect)(struct _cef_request_handler_t* self,
                                           struct _cef_browser_t* browser,
                                           struct _cef_frame_t* frame,
                                           struct _cef_request_t* request, cef_string_t* new_url);
  // Returning nonzero asks for the request to be sent again after it has been modified. A handler
  // that returns nonzero without a limit could repeat the request endlessly.
  int(CEF_CALLBACK* on_resource_response)(struct _cef_request_handler_t* self,
                                          struct _cef_browser_t* browser,
                                          struct _cef_frame_t* frame,
                                          struct _cef_request_t* request,
                                          struct _cef_response_t* response);
  // Return 0 to give up the login. With a nonzero result the answer is given through callback, now
  // or later, which suits a dialog that does not block the IO thread.
  int(CEF_CALLBACK* get_auth_credentials)(struct _cef_request_handler_t* self,
                                          struct _cef_browser_t* browser,
                                          struct _cef_frame_t* frame, int isProxy,
                                          const cef_string_t* host, int port,
                                          const cef_string_t* realm, const cef_string_t* scheme,
                                          struct _cef_auth_callback_t* callback);
  // new_size is the requested total in bytes. Nonzero promises an answer through callback, whose
  // cont takes the decision as an int; 0 refuses at once.
  int(CEF_CALLBACK* on_quota_request)(struct _cef_request_handler_t* self,
                                      struct _cef_browser_t* browser,
                                      const cef_string_t* origin_url, int64_t new_size,
                                      struct _cef_request_callback_t* callback);
  // Returns nothing; the answer is written to allow_os_execution. Nonzero there lets the operating
  // system start the program registered for the scheme, so the address should be checked first.
  void(CEF_CALLBACK* on_protocol_execution)(struct _cef_request_handler_t* self,
                                            struct _cef_browser_t* browser, const cef_string_t* url,
                                            int* allow_os_execution);
  // Returning 0 cancels the request at once. Returning nonzero promises an answer through
  // callback, where cont with a nonzero allow continues despite the bad certificate. cert_error is
  // one of the engine's codes and need not be among those named above.
  int(CEF_CALLBACK* on_certificate_error)(struct _cef_request_handler_t* self,
                                          struct _cef_browser_t* browser,
                                          cef_errorcode_t cert_error,
                                          const cef_string_t* request_url,
                                          struct _cef_sslinfo_t* ssl_info,
                                          struct _cef_request_callback_t* callback);
  void(CEF_CALLBACK* on_plugin_crashed)(struct _cef_request_handler_t* self,
                                        struct _cef_browser_t* browser,
                                        const cef_string_t* plugin_path);
  void(CEF_CALLBACK* on_render_view_ready)(struct _cef_request_handler_t* self,
                                           struct _cef_browser_t* browser);
  // The browser object remains, but its page is gone. Loading again starts a new render process;
  // if the page crashes at once each time, an automatic reload without a limit would go on
  // forever.
  void(CEF_CALLBACK* on_render_process_terminated)(struct _cef_request_handler_t* self,
                                                   struct _cef_browser_t* browser,
                                                   cef_termination_status_t status);
} cef_request_handler_t;

typedef struct _cef_jsdialog_handler_t {
  cef_base_t base;
  // Two ways to take over: set *suppress_message to nonzero and return 0 to drop the dialog, or
  // return nonzero and answer through callback. Returning 0 with suppress_message untouched shows
  // the engine's own dialog. Doing both, suppressing and returning nonzero, is a contradiction to
  // avoid.
  int(CEF_CALLBACK* on_jsdialog)(struct _cef_jsdialog_handler_t* self,
                                 struct _cef_browser_t* browser, const cef_string_t* origin_url,
                                 const cef_string_t* accept_lang, cef_jsdialog_type_t dialog_type,
                                 const cef_string_t* message_text,
                                 const cef_string_t* default_prompt_text,
                                 struct _cef_jsdialog_callback_t* callback, int* suppress_message);
  // Asks whether the user really wants to leave the page. A nonzero result means that the client
  // shows its own question, and success 0 in the callback keeps the page open and calls off the
  // closing.
  int(CEF_CALLBACK* on_before_unload_dialog)(struct _cef_jsdialog_handler_t* self,
                                             struct _cef_browser_t* browser,
                                             const cef_string_t* message_text, int is_reload,
                                             struct _cef_jsdialog_callback_t* callback);
  // Comes when the page navigates or goes away, so a dialog that is still open for it should be
  // taken down and its kept callback dropped.
  void(CEF_CALLBACK* on_reset_dialog_state)(struct _cef_jsdialog_handler_t* self,
                                            struct _cef_browser_t* browser);
  void(CEF_CALLBACK* on_dialog_closed)(struct _cef_jsdialog_handler_t* self,
                                       struct _cef_browser_t* browser);
} cef_jsdialog_handler_t;

typedef struct _cef_context_menu_handler_t {
  cef_base_t base;
  // The place to edit the menu before it is shown. Clearing the model leads to no menu at all.
  // Neither params nor model may be kept after the call.
  void(CEF_CALLBACK* on_before_context_menu)(struct _cef_context_menu_handler_t* self,
                                             struct _cef_browser_t* browser,
                                             struct _cef_frame_t* frame,
                                             struct _cef_context_menu_params_t* params,
                                             struct _cef_menu_model_t* model);
  // A nonzero result means that the client shows the menu itself and will answer through callback,
  // with a command or with cancel. 0 leaves the showing to the engine.
  int(CEF_CALLBACK* run_context_menu)(struct _cef_context_menu_handler_t* self,
                                      struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                      struct _cef_context_menu_params_t* params,
                                      struct _cef_menu_model_t* model,
                                      struct _cef_run_context_menu_callback_t* callback);
  // Return nonzero for commands handled here. Returning 0 for the built-in ids lets the engine
  // carry out its own copy, paste and similar commands, so a blanket nonzero would disable them.
  int(CEF_CALLBACK* on_context_menu_command)(struct _cef_context_menu_handler_t* self,
                                             struct _cef_browser_t* browser,
                                             struct _cef_frame_t* frame,
                                             struct _cef_context_menu_params_t* params,
                                             int command_id, cef_event_flags_t event_flags);
  void(CEF_CALLBACK* on_context_menu_dismissed)(struct _cef_context_menu_handler_t* self,
                                                struct _cef_browser_t* browser,
                                                struct _cef_frame_t* frame);
} cef_context_menu_handler_t;

typedef struct _cef_download_handler_t {
  cef_base_t base;
  // Without a call to callback the download does not go ahead. The callback can be kept and used
  // after this returns, for instance once the user has chosen a folder.
  void(CEF_CALLBACK* on_before_download)(struct _cef_download_handler_t* self,
                                         struct _cef_browser_t* browser,
                                         struct _cef_download_item_t* download_item,
                                         const cef_string_t* suggested_name,
                                         struct _cef_before_download_callback_t* callback);
  // Can come before as well as after on_before_download, so the target path may still be empty on
  // the first calls. Use the item's id to find the matching entry, and create it if it is not
  // there yet.
  void(CEF_CALLBACK* on_download_updated)(struct _cef_download_handler_t* self,
                                          struct _cef_browser_t* browser,
                                          struct _cef_download_item_t* download_item,
                                          struct _cef_download_item_callback_t* callback);
} cef_download_handler_t;

typedef struct _cef_drag_handler_t {
  cef_base_t base;
  // A nonzero result refuses the drag. dragData points to a type that is incomplete here, so Bind
  // does not accept this slot until that type is declared.
  int(CEF_CALLBACK* on_drag_enter)(struct _cef_drag_handler_t* self, struct _cef_browser_t* browser,
                                   struct _cef_drag_data_t* dragData,
                                   cef_drag_operations_mask_t mask);
  // Brings the full set of regions, replacing the one before. With a count of 0 there are none,
  // and regions must not be read. Copy the rectangles, because the array is the engine's.
  void(CEF_CALLBACK* on_draggable_regions_changed)(struct _cef_drag_handler_t* self,
                                                   struct _cef_browser_t* browser,
                                                   size_t regionsCount,
                                                   const cef_draggable_region_t* regions);
} cef_drag_handler_t;

typedef struct _cef_keyboard_handler_t {
  cef_base_t base;
  // Runs before the page sees the key. Nonzero means handled, so the page gets nothing. To let the
  // page go first and act on a shortcut only if it is left over, set *is_keyboard_shortcut to
  // nonzero and return 0.
  int(CEF_CALLBACK* on_pre_key_event)(struct _cef_keyboard_handler_t* self,
                                      struct _cef_browser_t* browser, const cef_key_event_t* event,
                                      cef_event_handle_t os_event, int* is_keyboard_shortcut);
  // Runs after the page has had its chance and left the key unhandled. Shortcuts that a page may
  // override belong here.
  int(CEF_CALLBACK* on_key_event)(struct _cef_keyboard_handler_t* self,
                                  struct _cef_browser_t* browser, const cef_key_event_t* event,
                                  cef_event_handle_t os_event);
} cef_keyboard_handler_t;

typedef struct _cef_dialog_handler_t {
  cef_base_t base;
  // 0 shows the engine's own dialog. Nonzero means that the client shows one and answers through
  // callback with paths or cancel; the web page waits for that answer.
  int(CEF_CALLBACK* on_file_dialog)(struct _cef_dialog_handler_t* self,
                                    struct _cef_browser_t* browser, cef_file_dialog_mode_t mode,
                                    const cef_string_t* title,
                                    const cef_string_t* default_file_path,
                                    cef_string_list_t accept_filters, int selected_accept_filter,
                                    struct _cef_file_dialog_callback_t* callback);
} cef_dialog_handler_t;

typedef struct _cef_client_t {
  cef_base_t base;
  // The getters hand a handler's table to the engine, and null selects the default behavior for
  // that area. They take self alone, so BindShare fits them: the thunk finds the owner from self
  // and calls Share on the member table, giving the engine a reference of its own.
  struct _cef_context_menu_handler_t*(CEF_CALLBACK* get_context_menu_handler)(
      struct _cef_client_t* self);
  struct _cef_dialog_handler_t*(CEF_CALLBACK* get_dialog_handler)(struct _cef_client_t* self);
  struct _cef_display_handler_t*(CEF_CALLBACK* get_display_handler)(struct _cef_client_t* self);
  struct _cef_download_handler_t*(CEF_CALLBACK* get_download_handler)(struct _cef_client_t* self);
  struct _cef_drag_handler_t*(CEF_CALLBACK* get_drag_handler)(struct _cef_client_t* self);
  // The find, focus and geolocation handler types are incomplete here. Their getters can still
  // return null, which is how a client goes without them while their slots keep their places.
  struct _cef_find_handler_t*(CEF_CALLBACK* get_find_handler)(struct _cef_client_t* self);
  struct _cef_focus_handler_t*(CEF_CALLBACK* get_focus_handler)(struct _cef_client_t* self);
  struct _cef_geolocation_handler_t*(CEF_CALLBACK* get_geolocation_handler)(
      struct _cef_client_t* self);
  struct _cef_jsdialog_handler_t*(CEF_CALLBACK* get_jsdialog_handler)(struct _cef_client_t* self);
  struct _cef_keyboard_handler_t*(CEF_CALLBACK* get_keyboard_handler)(struct _cef_client_t* self);
  struct _cef_life_span_handler_t*(CEF_CALLBACK* get_life_span_handler)(struct _cef_client_t* self);
  struct _cef_load_handler_t*(CEF_CALLBACK* get_load_handler)(struct _cef_client_t* self);
  // Needed for a browser without a window, since the engine asks this handler for the view size
  // and gives it the painted image. For an ordinary window null is enough.
  struct _cef_render_handler_t*(CEF_CALLBACK* get_render_handler)(struct _cef_client_t* self);
  struct _cef_request_handler_t*(CEF_CALLBACK* get_request_handler)(struct _cef_client_t* self);
  // The one slot of the client that is not a getter. Return nonzero if the message was known and
  // handled. The message and the browser arrive as adopted references and are released when the
  // bound method drops them.
  int(CEF_CALLBACK* on_process_message_received)(struct _cef_client_t* self,
                                                 struct _cef_browser_t* browser,
                                                 cef_process_id_t source_process,
                                                 struct _cef_process_message_t* message);
} cef_client_t;

// ---- Process messages and list values ------------------------------------------

typedef struct _cef_list_value_t {
  // An ordered list whose entries can have different types, used for message arguments and
  // extra_info. Both sides have to agree on position and type, as the entries have no names.
  cef_base_t base;
  // A list belongs to the object from which it came and becomes invalid with it. Keeping a
  // reference prevents the wrapper from going away but not its contents; use copy to keep the
  // data.
  int(CEF_CALLBACK* is_valid)(struct _cef_list_value_t* self);
  int(CEF_CALLBACK* is_owned)(struct _cef_list_value_t* self);
  int(CEF_CALLBACK* is_read_only)(struct _cef_list_value_t* self);
  int(CEF_CALLBACK* is_same)(struct _cef_list_value_t* self, struct _cef_list_value_t* that);
  int(CEF_CALLBACK* is_equal)(struct _cef_list_value_t* self, struct _cef_list_value_t* that);
  struct _cef_list_value_t*(CEF_CALLBACK* copy)(struct _cef_list_value_t* self);
  // Sets the number of entries; new ones are null and surplus ones are dropped. Setting the size
  // before filling avoids growing the list with each value.
  int(CEF_CALLBACK* set_size)(struct _cef_list_value_t* self, size_t size);
  size_t(CEF_CALLBACK* get_size)(struct _cef_list_value_t* self);
  int(CEF_CALLBACK* clear)(struct _cef_list_value_t* self);
  int(CEF_CALLBACK* remove)(struct _cef_list_value_t* self, int index);
  cef_value_type_t(CEF_CALLBACK* get_type)(struct _cef_list_value_t* self, int index);
  struct _cef_value_t*(CEF_CALLBACK* get_value)(struct _cef_list_value_t* self, int index);
  // Like the other typed getters it returns a default when the entry is missing or of another
  // type. A stored false and a wrong type both give 0 here, so get_type is needed to tell them
  // apart.
  int(CEF_CALLBACK* get_bool)(struct _cef_list_value_t* self, int index);
  int(CEF_CALLBACK* get_int)(struct _cef_list_value_t* self, int index);
  double(CEF_CALLBACK* get_double)(struct _cef_list_value_t* self, int index);
  cef_string_userfree_t(CEF_CALLBACK* get_string)(struct _cef_list_value_t* self, int index);
  struct _cef_binary_value_t*(CEF_CALLBACK* get_binary)(struct _cef_list_value_t* self, int index);
  struct _cef_dictionary_value_t*(CEF_CALLBACK* get_dictionary)(struct _cef_list_value_t* self,
                                                                int index);
  struct _cef_list_value_t*(CEF_CALLBACK* get_list)(struct _cef_list_value_t* self, int index);
  int(CEF_CALLBACK* set_value)(struct _cef_list_value_t* self, int index,
                               struct _cef_value_t* value);
  int(CEF_CALLBACK* set_null)(struct _cef_list_value_t* self, int index);
  int(CEF_CALLBACK* set_bool)(struct _cef_list_value_t* self, int index, int value);
  int(CEF_CALLBACK* set_int)(struct _cef_list_value_t* self, int index, int value);
  int(CEF_CALLBACK* set_double)(struct _cef_list_value_t* self, int index, double value);
  int(CEF_CALLBACK* set_string)(struct _cef_list_value_t* self, int index,
                                const cef_string_t* value);
  // For binary, dictionary and list values the data moves into this list if nothing else owns it,
  // and the object passed in becomes invalid. If it already has an owner it is copied. Do not go
  // on using the object after the call.
  int(CEF_CALLBACK* set_binary)(struct _cef_list_value_t* self, int index,
                                struct _cef_binary_value_t* value);
  int(CEF_CALLBACK* set_dictionary)(struct _cef_list_value_t* self, int index,
                                    struct _cef_dictionary_value_t* value);
  int(CEF_CALLBACK* set_list)(struct _cef_list_value_t* self, int index,
                              struct _cef_list_value_t* value);
} cef_list_value_t;

// A name with a list of arguments, sent through the browser's send_process_message. It is copied
// between processes, so a change made by the receiver does not reach the sender.
typedef struct _cef_process_message_t {
  cef_base_t base;
  int(CEF_CALLBACK* is_valid)(struct _cef_process_message_t* self);
  int(CEF_CALLBACK* is_read_only)(struct _cef_process_message_t* self);
  struct _cef_process_message_t*(CEF_CALLBACK* copy)(struct _cef_process_message_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_name)(struct _cef_process_message_t* self);
  // Returns the message's own list and not a copy, with a reference for the caller. Arguments are
  // added by filling this list before sending; after that the message should not be touched.
  struct _cef_list_value_t*(CEF_CALLBACK* get_argument_list)(struct _cef_process_message_t* self);
} cef_process_message_t;

// ---- Render process: handler, V8, DOM --------------------------------------------

typedef struct _cef_render_process_handler_t {
  cef_base_t base;
  // Receives the list prepared by on_render_process_thread_created in the browser process. Copy
  // the values that are needed later, because the list must not be kept.
  void(CEF_CALLBACK* on_render_thread_created)(struct _cef_render_process_handler_t* self,
                                               struct _cef_list_value_t* extra_info);
  void(CEF_CALLBACK* on_web_kit_initialized)(struct _cef_render_process_handler_t* self);
  // Can come for a browser whose identifier was seen before, since a navigation to another site
  // may start a new process and create the new browser there before the old one is destroyed.
  void(CEF_CALLBACK* on_browser_created)(struct _cef_render_process_handler_t* self,
                                         struct _cef_browser_t* browser);
  void(CEF_CALLBACK* on_browser_destroyed)(struct _cef_render_process_handler_t* self,
                                           struct _cef_browser_t* browser);
  struct _cef_load_handler_t*(CEF_CALLBACK* get_load_handler)(
      struct _cef_render_process_handler_t* self);
  // A nonzero result cancels the navigation. It runs in the render process and is separate from
  // on_before_browse; either of them can stop the same navigation.
  int(CEF_CALLBACK* on_before_navigation)(struct _cef_render_process_handler_t* self,
                                          struct _cef_browser_t* browser,
                                          struct _cef_frame_t* frame,
                                          struct _cef_request_t* request,
                                          cef_navigation_type_t navigation_type, int is_redirect);
  // The moment to add functions and objects to the page, before its own scripts run. It comes once
  // per context, so frames each get their call, and a new page needs everything added again.
  void(CEF_CALLBACK* on_context_created)(struct _cef_render_process_handler_t* self,
                                         struct _cef_browser_t* browser, struct _cef_frame_t* frame,
                                         struct _cef_v8context_t* context);
  // After this the context and the values from it must not be used. References kept to them, such
  // as stored callback functions, have to be dropped here, or they hold on to a page that is gone.
  void(CEF_CALLBACK* on_context_released)(struct _cef_render_process_handler_t* self,
                                          struct _cef_browser_t* browser,
                                          struct _cef_frame_t* frame,
                                          struct _cef_v8context_t* context);
  // Comes only if uncaught_exception_stack_size in cef_settings_t is above 0. The objects belong
  // to the failing context, so turn the message and position into plain strings before passing
  // them on.
  void(CEF_CALLBACK* on_uncaught_exception)(struct _cef_render_process_handler_t* self,
                                            struct _cef_browser_t* browser,
                                            struct _cef_frame_t* frame,
                                            struct _cef_v8context_t* context,
                                            struct _cef_v8exception_t* exception,
                                            struct _cef_v8stack_trace_t* stackTrace);
  // node is null when the focus moves to nothing in particular, so test for that. The node is
  // meant for the time of the call and should not be kept.
  void(CEF_CALLBACK* on_focused_node_changed)(struct _cef_render_process_handler_t* self,
                                              struct _cef_browser_t* browser,
                                              struct _cef_frame_t* frame,
                                              struct _cef_domnode_t* node);
  int(CEF_CALLBACK* on_process_message_received)(struct _cef_render_process_handler_t* self,
                                                 struct _cef_browser_t* browser,
                                                 cef_process_id_t source_process,
                                                 struct _cef_process_message_t* message);
} cef_render_process_handler_t;

// The script environment of one frame's page. Values can be created or used outside a script
// callback only between enter and exit, on the render process's main thread.
typedef struct _cef_v8context_t {
  cef_base_t base;
  struct _cef_task_runner_t*(CEF_CALLBACK* get_task_runner)(struct _cef_v8context_t* self);
  int(CEF_CALLBACK* is_valid)(struct _cef_v8context_t* self);
  struct _cef_browser_t*(CEF_CALLBACK* get_browser)(struct _cef_v8context_t* self);
  struct _cef_frame_t*(CEF_CALLBACK* get_frame)(struct _cef_v8context_t* self);
  struct _cef_v8value_t*(CEF_CALLBACK* get_global)(struct _cef_v8context_t* self);
  // Returns nonzero on success, and each success needs a matching exit, also on an early return.
  // An unbalanced enter leaves later work in the wrong context.
  int(CEF_CALLBACK* enter)(struct _cef_v8context_t* self);
  int(CEF_CALLBACK* exit)(struct _cef_v8context_t* self);
  int(CEF_CALLBACK* is_same)(struct _cef_v8context_t* self, struct _cef_v8context_t* that);
  // Returns nonzero on success with the result in *retval; on failure the details are in
  // *exception. Either object carries a reference that the caller releases, so start both pointers
  // at null to see which was set.
  int(CEF_CALLBACK* eval)(struct _cef_v8context_t* self, const cef_string_t* code,
                          struct _cef_v8value_t** retval, struct _cef_v8exception_t** exception);
} cef_v8context_t;

typedef struct _cef_v8handler_t {
  cef_base_t base;
  // Return nonzero if the name was handled. A result goes to *retval with its reference, or an
  // error text to exception, which then becomes a script exception. Receive adopts object but not
  // the contents of arguments, since that is a pointer to pointers, so the bound method has to
  // look after those elements.
  int(CEF_CALLBACK* execute)(struct _cef_v8handler_t* self, const cef_string_t* name,
                             struct _cef_v8value_t* object, size_t argumentsCount,
                             struct _cef_v8value_t* const* arguments,
                             struct _cef_v8value_t** retval, cef_string_t* exception);
} cef_v8handler_t;

typedef struct _cef_v8exception_t {
  cef_base_t base;
  cef_string_userfree_t(CEF_CALLBACK* get_message)(struct _cef_v8exception_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_source_line)(struct _cef_v8exception_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_script_resource_name)(struct _cef_v8exception_t* self);
  // Lines count from 1, while the columns from get_start_column count from 0. An editor that
  // counts both from 1 needs the column raised by one.
  int(CEF_CALLBACK* get_line_number)(struct _cef_v8exception_t* self);
  int(CEF_CALLBACK* get_start_position)(struct _cef_v8exception_t* self);
  int(CEF_CALLBACK* get_end_position)(struct _cef_v8exception_t* self);
  int(CEF_CALLBACK* get_start_column)(struct _cef_v8exception_t* self);
  int(CEF_CALLBACK* get_end_column)(struct _cef_v8exception_t* self);
} cef_v8exception_t;

// A handle to one script value. It must be used on the thread of its context and while that
// context is alive; a reference keeps the wrapper but does not keep the page.
typedef struct _cef_v8value_t {
  cef_base_t base;
  int(CEF_CALLBACK* is_valid)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_undefined)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_null)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_bool)(struct _cef_v8value_t* self);
  // The number tests overlap: a value such as 5 is an int, an unsigned int and a double at once.
  // Test for the narrowest kind first, or whole numbers end up being treated as fractions.
  int(CEF_CALLBACK* is_int)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_uint)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_double)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_date)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_string)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_object)(struct _cef_v8value_t* self);
  // An array is also an object and so is a function, so is_object gives nonzero for them. Test for
  // the special kinds before the general one.
  int(CEF_CALLBACK* is_array)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_function)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_same)(struct _cef_v8value_t* self, struct _cef_v8value_t* that);
  int(CEF_CALLBACK* get_bool_value)(struct _cef_v8value_t* self);
  int32_t(CEF_CALLBACK* get_int_value)(struct _cef_v8value_t* self);
  uint32_t(CEF_CALLBACK* get_uint_value)(struct _cef_v8value_t* self);
  double(CEF_CALLBACK* get_double_value)(struct _cef_v8value_t* self);
  cef_time_t(CEF_CALLBACK* get_date_value)(struct _cef_v8value_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_string_value)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* is_user_created)(struct _cef_v8value_t* self);
  // A failed property access or call leaves its exception on the value. It stays there until
  // clear_exception, so clear it before the next step if errors are to be told apart.
  int(CEF_CALLBACK* has_exception)(struct _cef_v8value_t* self);
  struct _cef_v8exception_t*(CEF_CALLBACK* get_exception)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* clear_exception)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* will_rethrow_exceptions)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* set_rethrow_exceptions)(struct _cef_v8value_t* self, int rethrow);
  // Asks about a property by name; the variant below asks by array position. The pairs for
  // deleting, reading and writing are split the same way.
  int(CEF_CALLBACK* has_value_bykey)(struct _cef_v8value_t* self, const cef_string_t* key);
  int(CEF_CALLBACK* has_value_byindex)(struct _cef_v8value_t* self, int index);
  int(CEF_CALLBACK* delete_value_bykey)(struct _cef_v8value_t* self, const cef_string_t* key);
  int(CEF_CALLBACK* delete_value_byindex)(struct _cef_v8value_t* self, int index);
  struct _cef_v8value_t*(CEF_CALLBACK* get_value_bykey)(struct _cef_v8value_t* self,
                                                        const cef_string_t* key);
  struct _cef_v8value_t*(CEF_CALLBACK* get_value_byindex)(struct _cef_v8value_t* self, int index);
  // value takes a reference with it, so a caller who needs the object afterwards adds one first.
  // attribute is a combination of the property flags, with 0 for an ordinary property.
  int(CEF_CALLBACK* set_value_bykey)(struct _cef_v8value_t* self, const cef_string_t* key,
                                     struct _cef_v8value_t* value,
                                     cef_v8_propertyattribute_t attribute);
  int(CEF_CALLBACK* set_value_byindex)(struct _cef_v8value_t* self, int index,
                                       struct _cef_v8value_t* value);
  // Only declares that the key is served by an accessor. The functions that read and write it have
  // to be supplied when the object is created, otherwise there is nothing to call.
  int(CEF_CALLBACK* set_value_byaccessor)(struct _cef_v8value_t* self, const cef_string_t* key,
                                          cef_v8_accesscontrol_t settings,
                                          cef_v8_propertyattribute_t attribute);
  int(CEF_CALLBACK* get_keys)(struct _cef_v8value_t* self, cef_string_list_t keys);
  // Ties a counted object of the client to a script object. The parameter is a bare cef_base_t*,
  // so any table can be stored through its first member, but its type is lost; whoever reads it
  // back must know what was put in.
  int(CEF_CALLBACK* set_user_data)(struct _cef_v8value_t* self, cef_base_t* user_data);
  cef_base_t*(CEF_CALLBACK* get_user_data)(struct _cef_v8value_t* self);
  int(CEF_CALLBACK* get_externally_allocated_memory)(struct _cef_v8value_t* self);
  // Tells the garbage collector of memory that it cannot see, as a change and not a total. Holding
  // 1000 bytes means +1000 now and -1000 when they are freed; without the second call the count
  // stays too high.
  int(CEF_CALLBACK* adjust_externally_allocated_memory)(struct _cef_v8value_t* self,
                                                        int change_in_bytes);
  int(CEF_CALLBACK* get_array_length)(struct _cef_v8value_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_function_name)(struct _cef_v8value_t* self);
  struct _cef_v8handler_t*(CEF_CALLBACK* get_function_handler)(struct _cef_v8value_t* self);
  // Runs in the current context, so one has to be entered. A null object stands for the global
  // one, and a null result means that the call failed, with the exception left on the function
  // value. The arguments each take a reference with them.
  struct _cef_v8value_t*(CEF_CALLBACK* execute_function)(struct _cef_v8value_t* self,
                                                         struct _cef_v8value_t* object,
                                                         size_t argumentsCount,
                                                         struct _cef_v8value_t* const* arguments);
  // The same call, with the context given as an argument instead of taken from the one entered. It
  // suits a stored callback function that is called later from a message or task.
  struct _cef_v8value_t*(CEF_CALLBACK* execute_function_with_context)(
      struct _cef_v8value_t* self, struct _cef_v8context_t* context, struct _cef_v8value_t* object,
      size_t argumentsCount, struct _cef_v8value_t* const* arguments);
} cef_v8value_t;

// The call stack of an exception, at most as deep as uncaught_exception_stack_size. Frame 0 is
// where the exception arose and the callers follow. The frame type is incomplete here, so a frame
// can be passed on and released through a cast but its details cannot be read.
typedef struct _cef_v8stack_trace_t {
  cef_base_t base;
  int(CEF_CALLBACK* is_valid)(struct _cef_v8stack_trace_t* self);
  int(CEF_CALLBACK* get_frame_count)(struct _cef_v8stack_trace_t* self);
  struct _cef_v8stack_frame_t*(CEF_CALLBACK* get_frame)(struct _cef_v8stack_trace_t* self,
                                                        int index);
} cef_v8stack_trace_t;

// A node of the page as seen from the render process. It can be used just while the engine is in
// the callback that delivered it, so copy the strings that are needed elsewhere.
typedef struct _cef_domnode_t {
  cef_base_t base;
  cef_dom_node_type_t(CEF_CALLBACK* get_type)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* is_text)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* is_element)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* is_editable)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* is_form_control_element)(struct _cef_domnode_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_form_control_element_type)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* is_same)(struct _cef_domnode_t* self, struct _cef_domnode_t* that);
  cef_string_userfree_t(CEF_CALLBACK* get_name)(struct _cef_domnode_t* self);
  cef_string_userfree_t(CEF_CALLBACK* get_value)(struct _cef_domnode_t* self);
  // Returns nonzero on success. It changes the node's value, which for an element does not mean
  // the text typed into a form field, so the result should be checked.
  int(CEF_CALLBACK* set_value)(struct _cef_domnode_t* self, const cef_string_t* value);
  cef_string_userfree_t(CEF_CALLBACK* get_as_markup)(struct _cef_domnode_t* self);
  struct _cef_domdocument_t*(CEF_CALLBACK* get_document)(struct _cef_domnode_t* self);
  struct _cef_domnode_t*(CEF_CALLBACK* get_parent)(struct _cef_domnode_t* self);
  struct _cef_domnode_t*(CEF_CALLBACK* get_previous_sibling)(struct _cef_domnode_t* self);
  struct _cef_domnode_t*(CEF_CALLBACK* get_next_sibling)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* has_children)(struct _cef_domnode_t* self);
  struct _cef_domnode_t*(CEF_CALLBACK* get_first_child)(struct _cef_domnode_t* self);
  struct _cef_domnode_t*(CEF_CALLBACK* get_last_child)(struct _cef_domnode_t* self);
  // Useful for elements only, so check is_element first. For other kinds of node the name comes
  // from get_name.
  cef_string_userfree_t(CEF_CALLBACK* get_element_tag_name)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* has_element_attributes)(struct _cef_domnode_t* self);
  int(CEF_CALLBACK* has_element_attribute)(struct _cef_domnode_t* self,
                                           const cef_string_t* attrName);
  // An attribute that is missing and one that is empty both yield no text. has_element_attribute
  // separates the two, which matters for attributes that count by being present.
  cef_string_userfree_t(CEF_CALLBACK* get_element_attribute)(struct _cef_domnode_t* self,
                                                             const cef_string_t* attrName);
  void(CEF_CALLBACK* get_element_attributes)(struct _cef_domnode_t* self, cef_string_map_t attrMap);
  int(CEF_CALLBACK* set_element_attribute)(struct _cef_domnode_t* self,
                                           const cef_string_t* attrName, const cef_string_t* value);
  cef_string_userfree_t(CEF_CALLBACK* get_element_inner_text)(struct _cef_domnode_t* self);
} cef_domnode_t;

}  // extern "C"

// ---- Layout checks: the sizes the engine's headers give ------------------------

namespace cef_layout {
// Number of function slots after the base of a function table.
template <typename T>
constexpr size_t Slots() {
  // Relies on the slots all being pointer-sized, so no padding comes between them and the base.
  // For cef_app_t on x64 this is (72 - 32) / 8 = 5, and on x86 (36 - 16) / 4 = 5, so one expected
  // count serves both builds. For a record with ints the result would be meaningless.
  return (sizeof(T) - sizeof(cef_base_t)) / sizeof(void*);
}
}  // namespace cef_layout

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
// One pointer, one size_t and one function pointer, 8 bytes each. The records below consist
// largely of such strings, so an error here would show in most of the following checks.
static_assert(sizeof(cef_string_t) == 24, "cef_string_t");
static_assert(sizeof(cef_settings_t) == 336, "cef_settings_t");
// Checked besides the total because an error early in the record can be hidden by padding later
// on. Here the 8-byte size and one int give 12.
static_assert(offsetof(cef_settings_t, no_sandbox) == 12, "cef_settings_t.no_sandbox");
static_assert(offsetof(cef_settings_t, multi_threaded_message_loop) == 40, "cef_settings_t");
static_assert(offsetof(cef_settings_t, windowless_rendering_enabled) == 44, "cef_settings_t");
// The three ints from 40 end at 52, and the string needs a multiple of 8, so it begins at 56. A
// fourth int added in that gap would change no later offset and no size, and these checks would
// not notice it.
static_assert(offsetof(cef_settings_t, cache_path) == 56, "cef_settings_t.cache_path");
// cache_path at 56 and user_data_path end at 104, one int and its padding reach 112, and three
// strings of 24 bytes bring the offset to 184.
static_assert(offsetof(cef_settings_t, log_file) == 184, "cef_settings_t.log_file");
static_assert(sizeof(cef_browser_settings_t) == 312, "cef_browser_settings_t");
static_assert(sizeof(cef_window_info_t) == 88, "cef_window_info_t");
// window_name ends at 32, five 4-byte fields follow up to 52, and four bytes of padding align the
// handle to 56.
static_assert(offsetof(cef_window_info_t, parent_window) == 56, "cef_window_info_t");
static_assert(sizeof(cef_popup_features_t) == 72, "cef_popup_features_t");
#elif UINTPTR_MAX == 0xFFFFFFFFu
// The same three members at 4 bytes each. On x86 pointers and ints have equal size and alignment,
// so these records have no padding and the numbers are plain sums.
static_assert(sizeof(cef_string_t) == 12, "cef_string_t");
static_assert(sizeof(cef_settings_t) == 188, "cef_settings_t");
static_assert(offsetof(cef_settings_t, no_sandbox) == 8, "cef_settings_t.no_sandbox");
// 4 bytes of size and two ints make 12, and the 12-byte path string brings the offset to 24.
static_assert(offsetof(cef_settings_t, multi_threaded_message_loop) == 24, "cef_settings_t");
static_assert(offsetof(cef_settings_t, windowless_rendering_enabled) == 28, "cef_settings_t");
static_assert(offsetof(cef_settings_t, cache_path) == 36, "cef_settings_t.cache_path");
static_assert(offsetof(cef_settings_t, log_file) == 100, "cef_settings_t.log_file");
// 4 + 4, six strings with 72, four ints with 16, a string with 12, twenty states with 80, a color
// with 4 and a last string with 12 add up to 204. A missing state would make it 200.
static_assert(sizeof(cef_browser_settings_t) == 204, "cef_browser_settings_t");
static_assert(sizeof(cef_window_info_t) == 56, "cef_window_info_t");
static_assert(offsetof(cef_window_info_t, parent_window) == 36, "cef_window_info_t");
static_assert(sizeof(cef_popup_features_t) == 68, "cef_popup_features_t");
#else
#error "unsupported pointer size"
#endif
// Outside the two branches because the record holds ints alone, and so has one size whatever the
// pointer size is.
static_assert(sizeof(cef_time_t) == 32, "cef_time_t");
// Holds for both pointer sizes, and also guards the two-byte width of cef_char16_t in the native
// build.
static_assert(sizeof(cef_key_event_t) == 28, "cef_key_event_t");

// Slot counts of the function tables, as the engine's headers declare them.
static_assert(cef_layout::Slots<cef_app_t>() == 5, "cef_app_t");
// A count shows a slot that was left out or added twice, but not two slots in the wrong order.
// Since the engine calls by position, a swap would compile and then call the wrong function, so
// compare the order as well when changing a table.
static_assert(cef_layout::Slots<cef_browser_process_handler_t>() == 4, "browser process handler");
static_assert(cef_layout::Slots<cef_render_process_handler_t>() == 11, "render process handler");
static_assert(cef_layout::Slots<cef_scheme_registrar_t>() == 1, "cef_scheme_registrar_t");
static_assert(cef_layout::Slots<cef_command_line_t>() == 20, "cef_command_line_t");
static_assert(cef_layout::Slots<cef_browser_t>() == 21, "cef_browser_t");
// 46 slots make 32 + 46 × 8 = 400 bytes on x64 and 16 + 46 × 4 = 200 on x86. In a table this long
// a single missing entry would be hard to see by reading.
static_assert(cef_layout::Slots<cef_browser_host_t>() == 46, "cef_browser_host_t");
static_assert(cef_layout::Slots<cef_frame_t>() == 24, "cef_frame_t");
static_assert(cef_layout::Slots<cef_request_t>() == 17, "cef_request_t");
static_assert(cef_layout::Slots<cef_request_context_t>() == 9, "cef_request_context_t");
static_assert(cef_layout::Slots<cef_cookie_manager_t>() == 7, "cef_cookie_manager_t");
// Fourteen getters and the message callback.
static_assert(cef_layout::Slots<cef_client_t>() == 15, "cef_client_t");
static_assert(cef_layout::Slots<cef_life_span_handler_t>() == 5, "life span handler");
static_assert(cef_layout::Slots<cef_load_handler_t>() == 4, "load handler");
static_assert(cef_layout::Slots<cef_display_handler_t>() == 7, "display handler");
static_assert(cef_layout::Slots<cef_request_handler_t>() == 13, "request handler");
static_assert(cef_layout::Slots<cef_jsdialog_handler_t>() == 4, "jsdialog handler");
static_assert(cef_layout::Slots<cef_context_menu_handler_t>() == 4, "context menu handler");
static_assert(cef_layout::Slots<cef_context_menu_params_t>() == 20, "context menu params");
// 49 slots, most of them in pairs by id and by position. Leaving out one half of a pair makes the
// count 48 and stops the build.
static_assert(cef_layout::Slots<cef_menu_model_t>() == 49, "cef_menu_model_t");
static_assert(cef_layout::Slots<cef_download_handler_t>() == 2, "download handler");
static_assert(cef_layout::Slots<cef_download_item_t>() == 17, "cef_download_item_t");
static_assert(cef_layout::Slots<cef_drag_handler_t>() == 2, "drag handler");
static_assert(cef_layout::Slots<cef_keyboard_handler_t>() == 2, "keyboard handler");
static_assert(cef_layout::Slots<cef_dialog_handler_t>() == 1, "dialog handler");
static_assert(cef_layout::Slots<cef_list_value_t>() == 28, "cef_list_value_t");
static_assert(cef_layout::Slots<cef_process_message_t>() == 5, "cef_process_message_t");
static_assert(cef_layout::Slots<cef_v8context_t>() == 9, "cef_v8context_t");
static_assert(cef_layout::Slots<cef_v8handler_t>() == 1, "cef_v8handler_t");
static_assert(cef_layout::Slots<cef_v8exception_t>() == 8, "cef_v8exception_t");
// 44 slots, counting the forms by key and by index separately. The engine creates these objects,
// so a wrong place here would make the client call another of the engine's functions with the
// wrong arguments.
static_assert(cef_layout::Slots<cef_v8value_t>() == 44, "cef_v8value_t");
static_assert(cef_layout::Slots<cef_v8stack_trace_t>() == 3, "cef_v8stack_trace_t");
// When the engine is replaced by another version, these counts have to be taken again from its
// headers. They compare the declarations above with fixed numbers and cannot see what the loaded
// library really contains.
static_assert(cef_layout::Slots<cef_domnode_t>() == 25, "cef_domnode_t");
