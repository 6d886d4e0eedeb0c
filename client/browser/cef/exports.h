// The engine library's exported functions, reached through one table that
// the loader fills from libcef.dll (the client does not import the library,
// so it starts without it). Native tests fill the table with fakes.
#pragma once

#include "client/browser/cef/capi.h"

// X(name, return type, parameter list): every export the client calls. The
// library's symbol is "cef_" + name.
#define ORVEL_CEF_EXPORTS(X)                                                                       \
  X(api_hash, const char*, (int entry))                                                            \
  X(version_info, int, (int entry))                                                                \
  X(execute_process, int,                                                                          \
    (const cef_main_args_t* args, cef_app_t* application, void* windows_sandbox_info))             \
  X(initialize, int,                                                                               \
    (const cef_main_args_t* args, const cef_settings_t* settings, cef_app_t* application,          \
     void* windows_sandbox_info))                                                                  \
  X(shutdown, void, ())                                                                            \
  X(browser_host_create_browser, int,                                                              \
    (const cef_window_info_t* windowInfo, cef_client_t* client, const cef_string_t* url,           \
     const cef_browser_settings_t* settings, cef_request_context_t* request_context))              \
  X(request_context_get_global_context, cef_request_context_t*, ())                                \
  X(cookie_manager_get_global_manager, cef_cookie_manager_t*,                                      \
    (cef_completion_callback_t * callback))                                                        \
  X(command_line_get_global, cef_command_line_t*, ())                                              \
  X(process_message_create, cef_process_message_t*, (const cef_string_t* name))                    \
  X(list_value_create, cef_list_value_t*, ())                                                      \
  X(request_create, cef_request_t*, ())                                                            \
  X(currently_on, int, (cef_thread_id_t threadId))                                                 \
  X(post_task, int, (cef_thread_id_t threadId, cef_task_t * task))                                 \
  X(post_delayed_task, int, (cef_thread_id_t threadId, cef_task_t * task, int64_t delay_ms))       \
  X(register_extension, int,                                                                       \
    (const cef_string_t* extension_name, const cef_string_t* javascript_code,                      \
     cef_v8handler_t* handler))                                                                    \
  X(v8context_get_current_context, cef_v8context_t*, ())                                           \
  X(v8context_get_entered_context, cef_v8context_t*, ())                                           \
  X(v8context_in_context, int, ())                                                                 \
  X(v8value_create_undefined, cef_v8value_t*, ())                                                  \
  X(v8value_create_null, cef_v8value_t*, ())                                                       \
  X(v8value_create_bool, cef_v8value_t*, (int value))                                              \
  X(v8value_create_int, cef_v8value_t*, (int32_t value))                                           \
  X(v8value_create_uint, cef_v8value_t*, (uint32_t value))                                         \
  X(v8value_create_double, cef_v8value_t*, (double value))                                         \
  X(v8value_create_string, cef_v8value_t*, (const cef_string_t* value))                            \
  X(v8value_create_object, cef_v8value_t*, (struct _cef_v8accessor_t * accessor))                  \
  X(v8value_create_array, cef_v8value_t*, (int length))                                            \
  X(v8value_create_function, cef_v8value_t*, (const cef_string_t* name, cef_v8handler_t* handler)) \
  X(v8stack_trace_get_current, cef_v8stack_trace_t*, (int frame_limit))                            \
  X(string_utf16_set, int,                                                                         \
    (const cef_char16_t* src, size_t src_len, cef_string_utf16_t* output, int copy))               \
  X(string_utf16_clear, void, (cef_string_utf16_t * str))                                          \
  X(string_userfree_utf16_alloc, cef_string_userfree_t, ())                                        \
  X(string_userfree_utf16_free, void, (cef_string_userfree_t str))                                 \
  X(string_utf8_to_utf16, int, (const char* src, size_t src_len, cef_string_utf16_t* output))      \
  X(string_utf16_to_utf8, int,                                                                     \
    (const cef_char16_t* src, size_t src_len, cef_string_utf8_t* output))                          \
  X(string_utf8_clear, void, (cef_string_utf8_t * str))                                            \
  X(string_list_alloc, cef_string_list_t, ())                                                      \
  X(string_list_size, int, (cef_string_list_t list))                                               \
  X(string_list_value, int, (cef_string_list_t list, int index, cef_string_t* value))              \
  X(string_list_append, void, (cef_string_list_t list, const cef_string_t* value))                 \
  X(string_list_clear, void, (cef_string_list_t list))                                             \
  X(string_list_free, void, (cef_string_list_t list))

namespace cef {

// Exported functions use the C convention (cdecl), also on 32-bit Windows.
struct Exports {
// Each list entry becomes one function pointer member: X(currently_on, int, (cef_thread_id_t
// threadId)) gives int(*currently_on)(cef_thread_id_t threadId) = nullptr. The parameter list
// stays in its own parentheses, so its commas do not split the macro's arguments. The null
// initializer carries meaning: CheckExports takes a null member for a missing export, and
// assigning Exports{} empties the table again. The member name is the bare list name, because the
// loader pastes the same name onto "cef_" to look the symbol up.
#define ORVEL_CEF_EXPORT_MEMBER(name, ret, params) ret(*name) params = nullptr;
  // The same list is expanded again where the loader resolves the symbols and where CheckExports
  // tests them, so one new entry is declared, looked up and required without further edits.
  // Required means that a library without that symbol is refused as a whole, so an entry cannot be
  // optional. The loader casts each address to the type written in the list, and neither compiler
  // nor linker compares that type with the library. A wrong return type or parameter therefore
  // still builds and only shows when the function is called.
  ORVEL_CEF_EXPORTS(ORVEL_CEF_EXPORT_MEMBER)
#undef ORVEL_CEF_EXPORT_MEMBER
};

// The table in use: empty until the library is loaded (or a test fills it).
Exports& Api();

}  // namespace cef
