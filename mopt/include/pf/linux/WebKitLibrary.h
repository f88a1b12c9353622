#ifndef PF_LINUX_WEBKITLIBRARY_H
#define PF_LINUX_WEBKITLIBRARY_H

// Casts between GTK's object types are plain casts here: the checked ones call type functions
// that the program would otherwise have to link.
#ifndef G_DISABLE_CAST_CHECKS
#define G_DISABLE_CAST_CHECKS
#endif
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace pf
{

// Every function of WebKitGTK and the libraries below it (GTK, GLib, JavaScriptCore) that the
// page view calls.
// clang-format off
#define PF_WEBKIT_FUNCTIONS(F) \
	F(gtk_init_check) F(gtk_window_new) F(gtk_window_set_decorated) F(gtk_widget_get_screen) \
	F(gdk_screen_get_rgba_visual) F(gdk_screen_is_composited) F(gtk_widget_set_visual) F(gtk_container_add) \
	F(gtk_widget_destroy) F(gtk_widget_hide) F(gtk_widget_show_all) F(gtk_widget_set_opacity) \
	F(gtk_widget_set_size_request) F(gtk_window_resize) F(gtk_window_move) F(gtk_events_pending) \
	F(gtk_main_iteration_do) \
	F(webkit_web_view_new) F(webkit_web_view_set_background_color) F(webkit_web_view_load_uri) \
	F(webkit_web_view_reload) F(webkit_web_view_evaluate_javascript) F(webkit_web_view_evaluate_javascript_finish) \
	F(webkit_web_view_get_uri) F(webkit_navigation_policy_decision_get_navigation_action) \
	F(webkit_navigation_action_get_request) F(webkit_navigation_action_get_navigation_type) \
	F(webkit_uri_request_get_uri) F(webkit_policy_decision_use) F(webkit_policy_decision_ignore) \
	F(webkit_policy_error_quark) F(webkit_network_error_quark) \
	F(jsc_value_is_string) F(jsc_value_to_string) \
	F(g_cancellable_new) F(g_cancellable_cancel) F(g_io_error_quark) F(g_object_unref) F(g_signal_connect_data) \
	F(g_signal_handlers_disconnect_matched) F(g_timeout_add) F(g_source_remove) F(g_get_monotonic_time) \
	F(g_error_matches) F(g_error_free) F(g_free)
// clang-format on

/**
 * WebKitGTK opened at run time, when the first page view is made. Linked into the program, it
 * and the hundred and more libraries it needs would be loaded and relocated at every start,
 * which takes most of the time from launch to the first frame.
 */
struct WebKitLibrary
{
#define PF_WEBKIT_POINTER(name) decltype(&::name) name;
	PF_WEBKIT_FUNCTIONS(PF_WEBKIT_POINTER)
#undef PF_WEBKIT_POINTER

	/** The library with all its functions; nullptr when it is not installed or lacks one. */
	static const WebKitLibrary* load();
};

} // pf

#endif
