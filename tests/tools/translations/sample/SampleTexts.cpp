/*
 * Routes literals, some with Chinese source text and some English, through tr(), so each result
 * depends on the translators installed at call time.
 */
#include "SampleTexts.h"

QString SampleTexts::networkSettings()
{
    return tr("网络设置");
}

QString SampleTexts::saveFailed()
{
    return tr("保存场景失败！");
}

QString SampleTexts::emptyUserName()
{
    return tr("User name cannot be empty!");
}

QString SampleTexts::windowCount(int count)
{
    return tr("%n 个窗口", nullptr, count);
}

QString SampleTexts::connectionFailed()
{
    return tr("Connection failed!");
}
