// A sheet of statistics figures for the tests and the benchmark: a data
// figure of three series, a frequency table of two of them, a histogram
// with two frequency polygons, a lying and a standing box plot and a
// scatter diagram with breaks on both axes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"

namespace statistics_gallery {

// Classes of a start and a width.
inline std::vector<ZmClassInterval> classes(int start, int width, int count) {
    std::vector<ZmClassInterval> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        out[size_t(i)].lower.SetIntValue(start + i * width);
        out[size_t(i)].upper.SetIntValue(start + (i + 1) * width);
    }
    return out;
}

inline std::unique_ptr<ZpStatisticsData> series_of(const std::string& name, const std::vector<double>& values) {
    auto s = std::make_unique<ZpStatisticsData>(name, 0);
    std::vector<std::string> texts;
    for (double v : values)
        texts.push_back(zp_number_text(v));
    s->SetValues(texts);
    return s;
}

struct sheet {
    ZmStatisticsData* data = nullptr;
    ZmFrequencyTable* table = nullptr;
    ZmHistogram* histogram = nullptr;
    ZmBoxAndWhiskerPlot* lying = nullptr;
    ZmBoxAndWhiskerPlot* standing = nullptr;
    ZmScatterDiagram* scatter = nullptr;
    std::vector<ZmObject*> figures() const { return {data, table, histogram, lying, standing, scatter}; }
};

// The figures, not yet in a drawing; the series as given, or three small
// ones of heights in centimetres.
inline sheet make(std::vector<std::vector<double>> values = {}, int class_count = 5) {
    if (values.empty())
        values = {{152, 148, 160, 155, 163, 149, 158, 151, 166, 157},
                  {150, 159, 147, 162, 154, 153, 161, 145, 156, 158},
                  {142, 151, 149, 160, 164, 155, 152, 157, 150, 146}};
    sheet s;
    s.data = static_cast<ZmStatisticsData*>(zm_factory().CreateFigure(ZmStatisticsData::kTypeId));
    s.data->InitializeAt(500, 500);
    const char* names[] = {"A", "B", "C"};
    for (size_t i = 0; i < values.size() && i < 3; ++i)
        s.data->AddSeries(series_of(names[i], values[i]));
    // Five classes of 5 cm from 140, or more and narrower ones.
    std::vector<ZmClassInterval> c = classes(140, class_count > 5 ? 2 : 5, class_count);
    s.table = static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
    s.table->InitializeAt(2000, 500, s.data);
    s.table->SetDataSeries({s.data->series[0], s.data->series[1]});
    s.table->showClassValues = 1;
    s.table->showGrid = 1;
    s.table->SetClasses(c);
    s.histogram = static_cast<ZmHistogram*>(zm_factory().CreateFigure(ZmHistogram::kTypeId));
    s.histogram->InitializeAt(8000, 500, s.data);
    s.histogram->SetClassList(c);
    s.histogram->SetDataSeries({s.data->series[0]});
    s.histogram->AddFrequencyPolygon(s.data->series[1]);
    s.histogram->AddFrequencyPolygon(s.data->series[2]);
    s.histogram->PolygonGraphs()[0]->SetLineColor(gdi_rgb(0xC0, 0, 0));
    s.histogram->PolygonGraphs()[1]->SetLineColor(gdi_rgb(0, 0, 0xC0));
    s.histogram->PolygonGraphs()[1]->SetFillColor(gdi_rgb(0, 0, 0xC0));
    s.histogram->RebuildGraphs();
    for (ZmBoxAndWhiskerPlot** p : {&s.lying, &s.standing}) {
        *p = static_cast<ZmBoxAndWhiskerPlot*>(zm_factory().CreateFigure(ZmBoxAndWhiskerPlot::kTypeId));
        (*p)->InitializeAt(p == &s.lying ? 2000 : 8000, 6500, s.data);
        (*p)->SetDataSeries(s.data->series);
        (*p)->SetAxisMinimum(ZpObservedValue("140"));
        (*p)->SetScaleInterval(ZpObservedValue("5"));
    }
    s.standing->orientation = 1;
    s.lying->showMedian = 1;
    s.scatter = static_cast<ZmScatterDiagram*>(zm_factory().CreateFigure(ZmScatterDiagram::kTypeId));
    s.scatter->InitializeAt(14000, 500, s.data);
    s.scatter->SetDataSeries({s.data->series[0], s.data->series[1]});
    s.scatter->xBreak = s.scatter->yBreak = 1;
    for (ZpObservedValue* v : {&s.scatter->xMinimum, &s.scatter->yMinimum})
        v->SetText("140");
    for (ZpObservedValue* v : {&s.scatter->xInterval, &s.scatter->yInterval})
        v->SetText("10");
    s.scatter->xTickCount = s.scatter->yTickCount = 4;
    return s;
}

}  // namespace statistics_gallery
