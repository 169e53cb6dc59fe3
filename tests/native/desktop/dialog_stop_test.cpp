// Ending the file dialogs of a window that goes while they wait for the
// user: a private session bus with a portal that takes every request and
// never answers stands in for the desktop.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "core/support/thread_names.h"
#include "native/desktop/desktop.h"
#include "native/support/desktop_session.h"

namespace vem::native::desktop {
namespace {

constexpr const char* kSilentPortalXml =
    "<node>"
    " <interface name='org.freedesktop.portal.FileChooser'>"
    "  <method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "   <arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    " </interface>"
    " <interface name='org.freedesktop.portal.Request'><method name='Close'/></interface>"
    "</node>";

// The desktop portal on `address`, served by a thread of its own: it takes
// every file dialog request and never answers one.
class SilentPortal {
 public:
  explicit SilentPortal(std::string address)
      : address_(std::move(address)),
        context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, FALSE)),
        thread_([this] { serve(); }) {}
  ~SilentPortal() {
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }
  SilentPortal(const SilentPortal&) = delete;
  SilentPortal& operator=(const SilentPortal&) = delete;

  bool wait_ready() const {
    return eventually([&] { return ready_.load(); });
  }
  bool wait_request() const {
    return eventually([&] { return requests_.load() > 0; });
  }
  bool wait_close() const {
    return eventually([&] { return closes_.load() > 0; });
  }

 private:
  template <class Condition>
  static bool eventually(Condition condition) {
    for (int i = 0; i < 3000 && !condition(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
  }

  // The request's path as portals make it: the caller's unique name and the
  // token it chose.
  static std::string request_path(const gchar* sender, GVariant* parameters) {
    GVariant* options = g_variant_get_child_value(parameters, 2);
    const gchar* token = "none";
    g_variant_lookup(options, "handle_token", "&s", &token);
    std::string caller = sender != nullptr ? sender : "";
    if (!caller.empty() && caller.front() == ':') caller.erase(0, 1);
    for (char& c : caller)
      if (c == '.') c = '_';
    std::string path = "/org/freedesktop/portal/desktop/request/" + caller + "/" + token;
    g_variant_unref(options);
    return path;
  }

  static void on_call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*,
                      const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                      gpointer data) {
    auto* portal = static_cast<SilentPortal*>(data);
    if (std::string(method) == "Close") {
      ++portal->closes_;
      g_dbus_method_invocation_return_value(invocation, nullptr);
      return;
    }
    const std::string path = request_path(sender, parameters);
    portal->request_objects_.push_back(g_dbus_connection_register_object(
        bus, path.c_str(), portal->node_->interfaces[1], &kVtable, portal, nullptr, nullptr));
    ++portal->requests_;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
  }
  static constexpr GDBusInterfaceVTable kVtable{on_call, nullptr, nullptr, {}};

  void serve() {
    g_main_context_push_thread_default(context_);
    node_ = g_dbus_node_info_new_for_xml(kSilentPortalXml, nullptr);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus != nullptr) {
      const guint chooser =
          g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop",
                                            node_->interfaces[0], &kVtable, this, nullptr, nullptr);
      GVariant* owned = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr,
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (owned != nullptr) g_variant_unref(owned);
      ready_ = owned != nullptr;
      g_main_loop_run(loop_);
      for (const guint request : request_objects_)
        g_dbus_connection_unregister_object(bus, request);
      g_dbus_connection_unregister_object(bus, chooser);
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_dbus_node_info_unref(node_);
    g_main_context_pop_thread_default(context_);
  }

  std::string address_;
  GMainContext* context_;
  GMainLoop* loop_;
  GDBusNodeInfo* node_ = nullptr;
  std::vector<guint> request_objects_;
  std::atomic<bool> ready_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> closes_{0};
  std::thread thread_;
};

TEST(DialogStop, TheWindowsEndEndsItsOpenDialogs) {
  test::SessionBus bus;
  if (!bus.missing().empty()) GTEST_SKIP() << bus.missing();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  SilentPortal portal(bus.address());
  ASSERT_TRUE(portal.wait_ready());

  std::promise<std::optional<std::filesystem::path>> answer;
  {
    Desktop desktop;
    desktop.pick_folder([&](std::optional<std::filesystem::path> path) { answer.set_value(path); });
    ASSERT_TRUE(portal.wait_request());
    ASSERT_TRUE(test::thread_appears("folder-dialog"));
  }
  EXPECT_TRUE(test::thread_gone("folder-dialog"));
  // The dialog's thread was joined: its answer, none, has come.
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_FALSE(future.get());
  EXPECT_TRUE(portal.wait_close());
}

TEST(DialogStop, ADialogAfterTheStopAnswersNoneAtOnce) {
  auto stop = std::make_shared<DialogStop>();
  stop->stop();
  EXPECT_FALSE(run_portal_dialog(DialogRequest{}, stop.get()));
}

}  // namespace
}  // namespace vem::native::desktop
