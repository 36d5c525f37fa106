#pragma once

#include <QProxyStyle>

namespace tervolo {

// The desktop's style, with the icons that every tool bar asks for when it is
// built (its extension button's) made only when they are first drawn. Made
// at once, they are read from files whose format Qt finds by asking each of
// its image plugins, which loads them all before the first window shows.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace tervolo
