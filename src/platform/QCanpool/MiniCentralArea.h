#pragma once

#include "QCanpoolGlobal.h"

#include <QScrollArea>

namespace QCanpool {

// A frameless scroll area whose widget follows its width.
class QCANPOOL_EXPORT MiniCentralArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit MiniCentralArea(QWidget *parent = nullptr);
    ~MiniCentralArea() override;
};

} // namespace QCanpool
