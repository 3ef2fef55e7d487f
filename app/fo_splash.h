#pragma once
// The window shown while the program starts: its name and the maker's contact lines.

#include <QWidget>

class TFormSplash : public QWidget {
public:
    explicit TFormSplash(QWidget* pai = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
