// The worksheet's preview: its pages drawn onto pictures on the application's worker threads,
// the latest sheet's shown in the dialog, the chosen page large and every page in a strip.
#include "sheetpreview.h"

#include "facestyle.h"
#include "print/paper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

// What a worker hands back to the preview, if the preview is still there to take it. The
// preview lets go of it as it goes; a worker that holds the mutex is posting, and once it lets
// go nothing more is posted.
struct SheetPreview::Inbox {
    std::mutex mutex;
    SheetPreview *preview = nullptr; // under the mutex
    // The latest sheet and large page asked for: a worker drawing an older one stops.
    std::atomic<int> latest{0};
    std::atomic<int> latestPage{0};

    void post(std::function<void(SheetPreview &)> deliver)
    {
        std::lock_guard lock(mutex);
        if (!preview)
            return;
        // Run on the preview's thread, and dropped with any event still waiting for it should
        // the preview go first.
        QMetaObject::invokeMethod(
            preview, [to = preview, deliver = std::move(deliver)] { deliver(*to); },
            Qt::QueuedConnection);
    }
};

struct SheetPreview::Pictures {
    int generation = 0;
    std::shared_ptr<const Worksheet> sheet;
    int current = 0;
    QImage page;          // the current page, large
    QList<QImage> thumbs; // every page, small
};

namespace {

// A picture of the page (from 0) of pixels size, the page's whole paper on it.
QImage pagePicture(const Worksheet &sheet, int page, QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        const QSizeF points = sheet.pageLayout().fullRectPoints().size();
        painter.scale(pixels.width() / points.width(), pixels.height() / points.height());
        sheet.paintPage(painter, page);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// A small picture, drawn at twice its size and made smaller: the lines and text of a page drawn
// straight at a sixth of its points would fall between the pixels.
QImage thumbPicture(const Worksheet &sheet, int page, QSize pixels, qreal ratio)
{
    QImage image = pagePicture(sheet, page, pixels * 2, 1)
                       .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

// A page of the paper's proportions, width wide.
QSize pageSizeAt(Paper paper, qreal width)
{
    const QSizeF points = pageSizeOf(paper).rect(QPageSize::Point).size();
    return QSize(int(std::lround(width)),
                 int(std::lround(width * points.height() / points.width())));
}

QSize inPixels(QSize size, qreal ratio)
{
    return QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
}

} // namespace

SheetPreview::SheetPreview(QWidget *parent) : QWidget(parent), m_inbox(std::make_shared<Inbox>())
{
    setObjectName(u"preview"_s);
    m_inbox->preview = this;

    m_page = new QLabel(this);
    m_page->setObjectName(u"page"_s);
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setFrameShape(QFrame::Box);
    QPalette paper = m_page->palette();
    paper.setColor(QPalette::WindowText, QColor(150, 150, 150));
    m_page->setPalette(paper);

    m_back = new QToolButton(this);
    m_back->setObjectName(u"previousPage"_s);
    m_back->setText(u"◀"_s);
    m_back->setAccessibleName(u"前のページ"_s);
    m_back->setAutoRaise(true);
    m_next = new QToolButton(this);
    m_next->setObjectName(u"nextPage"_s);
    m_next->setText(u"▶"_s);
    m_next->setAccessibleName(u"次のページ"_s);
    m_next->setAutoRaise(true);
    connect(m_back, &QToolButton::clicked, this, [this] { setCurrentPage(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });

    m_name = new QLabel(this);
    m_name->setObjectName(u"pageName"_s);
    m_name->setAlignment(Qt::AlignCenter);

    // Quiet: grey, and its room kept while it is hidden, so that nothing moves as it comes and
    // goes.
    m_busy = new QLabel(u"プレビューを作っています…"_s, this);
    m_busy->setObjectName(u"building"_s);
    m_busy->setAlignment(Qt::AlignCenter);
    QPalette quiet = m_busy->palette();
    quiet.setColor(QPalette::WindowText, quiet.color(QPalette::PlaceholderText));
    m_busy->setPalette(quiet);
    QSizePolicy kept = m_busy->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_busy->setSizePolicy(kept);

    m_strip = new QListWidget(this);
    m_strip->setObjectName(u"pages"_s);
    m_strip->setViewMode(QListView::IconMode);
    m_strip->setFlow(QListView::LeftToRight);
    m_strip->setWrapping(false);
    m_strip->setMovement(QListView::Static);
    m_strip->setResizeMode(QListView::Adjust);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setSelectionMode(QAbstractItemView::SingleSelection);
    m_strip->setAccessibleName(u"ページ"_s);
    connect(m_strip, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setCurrentPage(row);
    });

    auto *steps = new QHBoxLayout;
    steps->addWidget(m_back);
    steps->addWidget(m_name, 1);
    steps->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page, 0, Qt::AlignHCenter);
    layout->addLayout(steps);
    layout->addWidget(m_strip);
    layout->addWidget(m_busy);
    layout->addStretch(1);

    fitToZoom();
    showState();
}

SheetPreview::~SheetPreview()
{
    // A worker still drawing finds no one to hand its pictures to, and stops at its next page.
    std::lock_guard lock(m_inbox->mutex);
    m_inbox->preview = nullptr;
    m_inbox->latest = -1;
    m_inbox->latestPage = -1;
}

void SheetPreview::setSettings(const WorksheetSettings &settings)
{
    m_settings = settings;
    m_haveSettings = true;
    fitSizes();
    request();
}

bool SheetPreview::building() const
{
    return m_shownGeneration != m_generation || m_pageShown != m_pageRequest;
}

void SheetPreview::request()
{
    if (!m_haveSettings || !m_settings.kind)
        return;
    m_inbox->latest = ++m_generation;
    // A large page of the sheet shown before is no longer wanted either.
    m_inbox->latestPage = ++m_pageRequest;
    const qreal ratio = devicePixelRatioF();
    const QSize page = inPixels(pageSizeAt(m_settings.paper, PageWidth * m_zoom), ratio);
    const QSize thumb = inPixels(pageSizeAt(m_settings.paper, ThumbWidth * m_zoom), ratio);
    const int generation = m_generation;
    const int pageRequest = m_pageRequest;
    const int current = m_current;
    const WorksheetSettings settings = m_settings;
    QThreadPool::globalInstance()->start(
        [inbox = m_inbox, generation, pageRequest, current, settings, page, thumb, ratio] {
            const auto stale = [&] { return inbox->latest != generation; };
            if (stale())
                return;
            Pictures pictures;
            pictures.generation = generation;
            pictures.sheet = std::make_shared<const Worksheet>(settings);
            const Worksheet &sheet = *pictures.sheet;
            pictures.current = std::clamp(current, 0, sheet.pageCount() - 1);
            for (int p = 0; p < sheet.pageCount(); ++p) {
                if (stale())
                    return;
                pictures.thumbs.append(thumbPicture(sheet, p, thumb, ratio));
            }
            if (stale())
                return;
            pictures.page = pagePicture(sheet, pictures.current, page, ratio);
            inbox->post([pictures, pageRequest](SheetPreview &preview) {
                if (preview.m_pageRequest == pageRequest)
                    preview.m_pageShown = pageRequest;
                preview.take(pictures);
            });
        });
    showState();
}

void SheetPreview::take(const Pictures &pictures)
{
    // An older sheet's, finished after a newer was asked for.
    if (pictures.generation != m_generation)
        return;
    m_sheet = pictures.sheet;
    m_shownGeneration = pictures.generation;
    m_current = pictures.current;
    {
        const QSignalBlocker still(m_strip);
        m_strip->clear();
        for (int p = 0; p < m_sheet->pageCount(); ++p) {
            // The page itself when chosen too, not tinted: its name is marked instead.
            const QPixmap thumb = QPixmap::fromImage(pictures.thumbs[p]);
            QIcon icon(thumb);
            icon.addPixmap(thumb, QIcon::Selected);
            auto *item = new QListWidgetItem(icon, m_sheet->pageName(p).section(u" / "_s, 0, 0));
            item->setTextAlignment(Qt::AlignHCenter);
            item->setToolTip(m_sheet->pageName(p));
            m_strip->addItem(item);
        }
        m_strip->setCurrentRow(m_current);
    }
    m_page->setPixmap(QPixmap::fromImage(pictures.page));
    showState();
    Q_EMIT shown();
}

void SheetPreview::setCurrentPage(int page)
{
    if (!m_sheet)
        return;
    page = std::clamp(page, 0, m_sheet->pageCount() - 1);
    if (page == m_current)
        return;
    m_current = page;
    {
        const QSignalBlocker still(m_strip);
        m_strip->setCurrentRow(page);
    }
    m_strip->scrollToItem(m_strip->item(page));
    // The small picture meanwhile, the large one as soon as it is drawn.
    const QImage small = m_strip->item(page)->icon().pixmap(m_strip->iconSize()).toImage();
    m_page->setPixmap(
        QPixmap::fromImage(small.scaled(m_page->contentsRect().size() * devicePixelRatioF(),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    requestPage();
}

void SheetPreview::requestPage()
{
    m_inbox->latestPage = ++m_pageRequest;
    const qreal ratio = devicePixelRatioF();
    const QSize size = inPixels(pageSizeAt(m_sheet->settings().paper, PageWidth * m_zoom), ratio);
    QThreadPool::globalInstance()->start([inbox = m_inbox, sheet = m_sheet,
                                          generation = m_shownGeneration, request = m_pageRequest,
                                          page = m_current, size, ratio] {
        if (inbox->latestPage != request)
            return;
        const QImage picture = pagePicture(*sheet, page, size, ratio);
        inbox->post([generation, request, page, picture](SheetPreview &preview) {
            if (generation == preview.m_shownGeneration && request == preview.m_pageRequest) {
                preview.m_pageShown = request;
                preview.takePage(generation, page, picture);
            }
        });
    });
    showState();
}

void SheetPreview::takePage(int generation, int page, const QImage &picture)
{
    if (generation != m_shownGeneration || page != m_current)
        return;
    m_page->setPixmap(QPixmap::fromImage(picture));
    showState();
    Q_EMIT shown();
}

void SheetPreview::showState()
{
    m_busy->setVisible(building());
    const int pages = m_sheet ? m_sheet->pageCount() : 0;
    m_name->setText(m_sheet ? m_sheet->pageName(m_current) : QString());
    m_page->setAccessibleName(m_sheet ? u"プレビュー "_s + m_sheet->pageName(m_current)
                                      : u"プレビュー"_s);
    m_back->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < pages);
}

void SheetPreview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The dialog's font follows the window's zoom: so do the pictures, drawn again at its size.
    if (event->type() == QEvent::FontChange)
        fitToZoom();
}

void SheetPreview::fitToZoom()
{
    const double zoom = FaceStyle::zoomOf(this);
    const bool changed = zoom != m_zoom;
    m_zoom = zoom;
    fitSizes();
    if (changed)
        request();
}

void SheetPreview::fitSizes()
{
    const Paper paper = m_haveSettings ? m_settings.paper : Paper::A4;
    const int frame = m_page->frameWidth();
    m_page->setFixedSize(pageSizeAt(paper, PageWidth * m_zoom) + QSize(2 * frame, 2 * frame));
    const QSize thumb = pageSizeAt(paper, ThumbWidth * m_zoom);
    m_strip->setIconSize(thumb);
    const int gap = int(std::lround(6 * m_zoom));
    m_strip->setSpacing(gap);
    m_strip->setFixedHeight(thumb.height() + m_strip->fontMetrics().height() + 3 * gap +
                            m_strip->horizontalScrollBar()->sizeHint().height() +
                            2 * m_strip->frameWidth());
    m_strip->setFixedWidth(m_page->width());
}
