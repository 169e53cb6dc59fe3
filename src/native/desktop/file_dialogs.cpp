#include "native/desktop/file_dialogs.h"

#include <atomic>

#include <fmt/format.h>
#include <gio/gio.h>

#include "core/log/log.h"

namespace vem::native::desktop {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

struct Pending {
  GMainContext* context = nullptr;
  bool done = false;
  std::optional<std::filesystem::path> chosen;
};

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  pending->done = true;
  guint32 response = 2;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  if (response == 0 && results) {
    const gchar** uris = nullptr;
    if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
      if (gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
        pending->chosen = std::filesystem::path(file);
        g_free(file);
      }
    }
    g_free(uris);
  }
  if (results) g_variant_unref(results);
}

// The portal went away or the bus closed: nobody will answer.
void on_portal_gone(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
  const gchar* name = nullptr;
  const gchar* old_owner = nullptr;
  const gchar* new_owner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &name, &old_owner, &new_owner);
  if (new_owner && *new_owner == '\0') static_cast<Pending*>(data)->done = true;
}

void on_closed(GDBusConnection*, gboolean, GError*, gpointer data) {
  static_cast<Pending*>(data)->done = true;
}

std::string request_token() {
  static std::atomic<unsigned> counter{0};
  return fmt::format("vemi{}_{}", static_cast<unsigned>(getpid()), counter.fetch_add(1));
}

// The object path the portal will use for a request with this token.
std::string request_path(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus);
  if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return fmt::format("/org/freedesktop/portal/desktop/request/{}/{}", sender, token);
}

GVariant* options_of(const DialogRequest& request, const std::string& token) {
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(FALSE));
  if (request.kind == DialogRequest::Kind::OpenFolder) {
    g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
  }
  if (request.kind == DialogRequest::Kind::Save && !request.file_name.empty()) {
    g_variant_builder_add(&options, "{sv}", "current_name",
                          g_variant_new_string(request.file_name.c_str()));
  }
  if (request.filter_name) {
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    for (const std::string& extension : request.extensions) {
      g_variant_builder_add(&patterns, "(us)", 0u, fmt::format("*.{}", extension).c_str());
    }
    GVariant* filter =
        g_variant_new("(s@a(us))", request.filter_name->c_str(), g_variant_builder_end(&patterns));
    g_variant_ref_sink(filter);
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    g_variant_builder_add_value(&filters, filter);
    g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
    g_variant_builder_add(&options, "{sv}", "current_filter", filter);
    g_variant_unref(filter);
  }
  return g_variant_builder_end(&options);
}

// Asks the portal to close the dialog of the request at `path`, whose answer
// is no longer wanted.
void close_request(GDBusConnection* bus, const std::string& path) {
  constexpr int kCloseWaitMs = 1000;
  GVariant* closed = g_dbus_connection_call_sync(
      bus, kPortalName, path.c_str(), "org.freedesktop.portal.Request", "Close", nullptr, nullptr,
      G_DBUS_CALL_FLAGS_NONE, kCloseWaitMs, nullptr, nullptr);
  if (closed) g_variant_unref(closed);
}

std::optional<std::filesystem::path> run_on_connection(GDBusConnection* bus,
                                                       const DialogRequest& request,
                                                       Pending& pending, DialogStop* stop) {
  const std::string token = request_token();
  std::string path = request_path(bus, token);
  // Subscribed before the call, so an answer that comes at once is not missed.
  guint response = g_dbus_connection_signal_subscribe(
      bus, kPortalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, on_response, &pending, nullptr);
  const guint gone = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
      "/org/freedesktop/DBus", kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, on_portal_gone, &pending,
      nullptr);
  const gulong closed = g_signal_connect(bus, "closed", G_CALLBACK(on_closed), &pending);

  const char* method = request.kind == DialogRequest::Kind::Save ? "SaveFile" : "OpenFile";
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kPortalName, kPortalPath, "org.freedesktop.portal.FileChooser", method,
      g_variant_new("(ss@a{sv})", "", request.title.c_str(), options_of(request, token)),
      G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, stop ? stop->cancellable() : nullptr,
      &error);
  if (!reply) {
    core::log::debug("vemi", "file dialog not shown",
                     {core::log::field("error", error ? error->message : "unknown error")});
    if (error) g_error_free(error);
    pending.done = true;
  } else {
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    // Older portals choose their own request path.
    if (handle && path != handle) {
      g_dbus_connection_signal_unsubscribe(bus, response);
      path = handle;
      response = g_dbus_connection_signal_subscribe(
          bus, kPortalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE, on_response, &pending, nullptr);
    }
    g_variant_unref(reply);
  }
  const auto stopped = [stop] { return stop != nullptr && stop->stopped(); };
  while (!pending.done && !stopped())
    g_main_context_iteration(pending.context, TRUE);
  // The portal may show the dialog even when the stop cut the call short.
  if (stopped()) {
    close_request(bus, path);
    pending.chosen.reset();
  }

  g_signal_handler_disconnect(bus, closed);
  g_dbus_connection_signal_unsubscribe(bus, gone);
  g_dbus_connection_signal_unsubscribe(bus, response);
  return pending.chosen;
}

}  // namespace

std::optional<std::filesystem::path> run_portal_dialog(const DialogRequest& request,
                                                       DialogStop* stop) {
  Pending pending;
  pending.context = g_main_context_new();
  if (stop != nullptr && !stop->enter(pending.context)) {
    g_main_context_unref(pending.context);
    return std::nullopt;
  }
  GCancellable* cancellable = stop != nullptr ? stop->cancellable() : nullptr;
  // The connection and its signals belong to this thread's own loop.
  g_main_context_push_thread_default(pending.context);
  std::optional<std::filesystem::path> chosen;
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancellable, &error);
  GDBusConnection* bus = nullptr;
  if (address) {
    bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable, &error);
    g_free(address);
  }
  if (bus) {
    chosen = run_on_connection(bus, request, pending, stop);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  } else {
    core::log::debug("vemi", "file dialog not shown",
                     {core::log::field("error", error ? error->message : "no session bus")});
  }
  if (error) g_error_free(error);
  // Let pending callbacks of the closed connection run before the loop goes.
  while (g_main_context_iteration(pending.context, FALSE)) {
  }
  g_main_context_pop_thread_default(pending.context);
  if (stop != nullptr) stop->leave(pending.context);
  g_main_context_unref(pending.context);
  return chosen;
}

namespace {

void start_dialog(std::string thread, const char* what, DialogRequest request, PathAnswer answer,
                  const ThreadStarter& start, std::shared_ptr<DialogStop> stop) {
  struct Job {
    DialogRequest request;
    PathAnswer answer;
    std::shared_ptr<DialogStop> stop;
  };
  run_on_helper_thread(
      std::move(thread), Job{std::move(request), std::move(answer), std::move(stop)},
      [](Job& job) { job.answer(run_portal_dialog(job.request, job.stop.get())); },
      [what](Job& job, const core::CoreError& error) {
        core::log::error("vemi", fmt::format("cannot start the {} dialog thread", what),
                         {core::log::field("error", error)});
        job.answer(std::nullopt);
      },
      start);
}

}  // namespace

DialogStop::DialogStop() : cancellable_(g_cancellable_new()) {}

DialogStop::~DialogStop() {
  g_object_unref(cancellable_);
}

void DialogStop::stop() {
  {
    const std::lock_guard guard(mutex_);
    stopped_ = true;
    for (GMainContext* context : contexts_)
      g_main_context_wakeup(context);
  }
  g_cancellable_cancel(cancellable_);
}

bool DialogStop::enter(GMainContext* context) {
  const std::lock_guard guard(mutex_);
  if (stopped_) return false;
  contexts_.push_back(context);
  return true;
}

void DialogStop::leave(GMainContext* context) {
  const std::lock_guard guard(mutex_);
  std::erase(contexts_, context);
}

bool DialogStop::stopped() const {
  const std::lock_guard guard(mutex_);
  return stopped_;
}

void pick_folder(PathAnswer answer, ThreadStarter start, std::shared_ptr<DialogStop> stop) {
  DialogRequest request;
  request.kind = DialogRequest::Kind::OpenFolder;
  request.title = "Open Project";
  start_dialog("folder-dialog", "folder", std::move(request), std::move(answer), start,
               std::move(stop));
}

void file_dialog(DialogRequest request, PathAnswer answer, ThreadStarter start,
                 std::shared_ptr<DialogStop> stop) {
  start_dialog("file-dialog", "file", std::move(request), std::move(answer), start,
               std::move(stop));
}

void pick_file(std::string title, PathAnswer answer, ThreadStarter start,
               std::shared_ptr<DialogStop> stop) {
  DialogRequest request;
  request.title = std::move(title);
  file_dialog(std::move(request), std::move(answer), std::move(start), std::move(stop));
}

void pick_file_of_type(std::string title, std::string filter_name,
                       std::vector<std::string> extensions, PathAnswer answer, ThreadStarter start,
                       std::shared_ptr<DialogStop> stop) {
  DialogRequest request;
  request.title = std::move(title);
  request.filter_name = std::move(filter_name);
  request.extensions = std::move(extensions);
  file_dialog(std::move(request), std::move(answer), std::move(start), std::move(stop));
}

void save_file(std::string title, std::string file_name, PathAnswer answer, ThreadStarter start,
               std::shared_ptr<DialogStop> stop) {
  DialogRequest request;
  request.kind = DialogRequest::Kind::Save;
  request.title = std::move(title);
  request.file_name = std::move(file_name);
  file_dialog(std::move(request), std::move(answer), std::move(start), std::move(stop));
}

}  // namespace vem::native::desktop
