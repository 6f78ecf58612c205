#pragma once

#include <QStringList>
#include <QWidget>

// A row of numbered steps; the steps up to the value are drawn as done.
class QtStateProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtStateProgressBar(QWidget *parent = nullptr);

    int value() const;
    int maximum() const;

public slots:
    void setValue(int value);
    void setMaximum(int max);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    int m_maximum = 5;
};
