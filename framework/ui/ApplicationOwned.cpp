/*
 * Finds a value among the application object's direct children by the address of its key, and
 * makes it when no child has that key. Only addresses are compared, so a key must be one fixed
 * object per state type.
 */
#include "framework/ui/ApplicationOwned.h"

#include <QCoreApplication>
#include <QObject>

#include <utility>

#include "platform/core/Assert.h"

namespace {

// One value, a child of the application: deleted with it.
class ApplicationValueHolder : public QObject {
public:
    ApplicationValueHolder(QObject* application, const void* key, std::shared_ptr<void> value)
        : QObject(application), key_(key), value_(std::move(value)) {}
    const void* Key() const { return key_; }
    void* Get() const { return value_.get(); }

private:
    const void* key_;
    std::shared_ptr<void> value_;
};

}  // namespace

void* pellora::detail::ApplicationValue(const void* key, std::shared_ptr<void> (*make)()) {
    QCoreApplication* application = QCoreApplication::instance();
    PELLORA_ASSERT(application, "window state is asked for before the application exists");
    for (QObject* child : application->children())
        if (auto* holder = dynamic_cast<ApplicationValueHolder*>(child); holder && holder->Key() == key)
            return holder->Get();
    // The application as parent puts the holder into children(), where the next call with the same
    // key finds it.
    return (new ApplicationValueHolder(application, key, make()))->Get();
}
