/*
 * Takes a values file from disk to the chart and later swaps the channels drawn from it. Opening
 * reads the file, stores its columns, row times and gaps in TheMeasureState.shownRecording and
 * then fills TheChart from that state; plotting further channels reads the same file again. Two
 * rules tie the parts together: entry i of the plotted list is curve i of the chart, and cell i of
 * a column belongs to entry i of the stored times. The public functions that use the stored
 * recording go through Main_ShowingRecording first, because a live set-up can take the chart over
 * in between.
 */
#include "measure/RecordingChart.h"

#include "core/CsvText.h"
#include "measure/Chart.h"
#include "measure/ChartModel.h"
#include "measure/MeasureState.h"
#include "measure/RecordingInformation.h"
#include "measure/RecordingSetUp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace diag {

namespace {

std::optional<ShownRecording>& Shown() { return TheMeasureState.shownRecording; }

RecordingRead ReadColumns(const std::filesystem::path& path, const std::vector<std::size_t>& columns,
                          const ReadProgress& progress, CellCheck check = CellCheck::Every) {
    FileBytes bytes;
    std::string fault;
    if (!bytes.Open(path, fault)) {
        RecordingRead refused;
        refused.refusal = {0, "it cannot be opened: " + fault};
        return refused;
    }
    return ReadRecording(bytes, columns, progress, check);
}

// The gaps are optional: an information file that is absent or refused gives an empty list, and
// the recording is shown without these breaks.
std::vector<RecordedGap> GapsBeside(const std::filesystem::path& path) {
    FileBytes bytes;
    std::string fault;
    ReadRefusal refusal;
    if (!bytes.Open(RecordingInfoPath(path), fault)) {
        return {};
    }
    const auto information = ReadRecordingInformation(bytes, refusal);
    return information ? information->gaps : std::vector<RecordedGap>{};
}

// The unit carries its own leading space, so the read-out can append it straight to a number; a
// column without a unit gets no stray space.
ChartCurve CurveOfColumn(const RecordingColumn& column) {
    return {"Module: " + std::to_string(column.module) + "  Channel: " + std::to_string(column.channel),
            column.unit.empty() ? std::string() : " " + column.unit};
}

// The column's cells as chart points at their rows' times; where the information
// file names a gap before a row whose cell above holds a value, a break between them.
void PlotColumn(std::size_t curve, std::size_t column, const std::vector<float>& cells) {
    const ShownRecording& recording = *Shown();
    std::set<std::size_t> breaks;
    for (const RecordedGap& gap : recording.gaps) {
        if (gap.module == recording.columns[column].module && gap.channel == recording.columns[column].channel) {
            // The first row at or after the gap's time, which needs the times in ascending order.
            // With rows at 0, 1 and 5 s and a gap before 5, that is row 2. A gap after the last
            // row gives an index the loop below never reaches, and the set merges gaps that fall
            // on the same row.
            breaks.insert(
                static_cast<std::size_t>(std::lower_bound(recording.times.begin(), recording.times.end(), gap.before) -
                                         recording.times.begin()));
        }
    }
    std::vector<float> times;
    std::vector<float> values;
    times.reserve(cells.size() + breaks.size());
    values.reserve(cells.size() + breaks.size());
    for (std::size_t row = 0; row < cells.size(); ++row) {
        // Row 0 has no row above to break from, and an empty cell above breaks the curve by
        // itself.
        if (row > 0 && breaks.count(row) != 0 && !IsEmptyCell(cells[row - 1])) {
            // The break is an extra NaN point midway between the two rows, so the times stay in
            // order: between rows at 1 and 5 s it lies at 3 s.
            times.push_back(static_cast<float>((recording.times[row - 1] + recording.times[row]) / 2));
            values.push_back(std::numeric_limits<float>::quiet_NaN());
        }
        times.push_back(static_cast<float>(recording.times[row]));
        values.push_back(cells[row]);
    }
    TheChart.Append(curve, times.data(), values.data(), times.size());
}

// The row nearest a time of the chart (a float of a row's time).
double RowTimeNear(double seconds) {
    // Turning the chart's float back into the stored double lets the read-out show the time as the
    // file has it, without the float's rounding.
    const std::vector<double>& times = Shown()->times;
    const auto after = std::lower_bound(times.begin(), times.end(), seconds);
    if (after == times.begin()) {
        return times.empty() ? seconds : times.front();
    }
    // A time past the last row takes the last row, and a tie takes the earlier one: between rows
    // at 1 and 2 s, 1.5 gives 1 and 1.6 gives 2. The step back is valid because the case of the
    // first row has returned above.
    if (after == times.end() || seconds - *(after - 1) <= *after - seconds) {
        return *(after - 1);
    }
    return *after;
}

// Called by the chart through SetRecorded, so it looks for a stored recording itself and gives an
// empty text when there is none.
std::string ReadOutOfCursor(const ChartModel::CursorReading& reading) {
    if (!Shown()) {
        return {};
    }
    std::vector<std::string> units;
    for (std::size_t curve = 0; curve < reading.values.size(); ++curve) {
        units.push_back(TheChart.UnitOf(curve));
    }
    return RecordedReadOut(RowTimeNear(reading.time), reading.values, units, Shown()->timeInSeconds);
}

std::string NoteOfCut(const std::filesystem::path& path, const RecordingContents& contents) {
    if (!contents.cutLine) {
        return {};
    }
    return RecordingFileName(path) + " ends in a cut row (line " + std::to_string(*contents.cutLine) +
           "), as a fault leaves it: the " + std::to_string(contents.times.size()) + " rows before it are shown.";
}

void Show(const std::filesystem::path& path, RecordingContents&& contents) {
    // Stored before the chart is filled, since PlotColumn and the read-out take rows, gaps and
    // columns from here. The cell values are not moved in; they stay in contents until they are
    // plotted below.
    Shown() = ShownRecording{
        path,         contents.timeInSeconds, std::move(contents.columns), std::move(contents.times), GapsBeside(path),
        contents.kept};
    TheChart.SetLive();
    TheChart.Resume();
    TheChart.SetMaxPoints(0);  // the points shown before go
    // Room for one point per row and at most one break per gap: 1000 rows and 3 gaps need no more
    // than 1003 points. The gaps of all channels are counted, so the limit holds for whichever
    // column is plotted later.
    TheChart.SetMaxPoints(static_cast<double>(Shown()->times.size() + Shown()->gaps.size()));
    TheChart.SetRecorded(ReadOutOfCursor);
    TheChart.SetCaption("Recording " + RecordingFileName(path));
    TheChart.SetFontFace("Verdana");
    const ChartCurve first = CurveOfColumn(Shown()->columns[Shown()->plotted.front()]);
    TheChart.SetUnit(first.unit);
    TheChart.KeepOnlyFirstCurve(first);
    PlotColumn(0, Shown()->plotted.front(), contents.values.front());
    TheChart.RequestRefresh();
}

}  // namespace

// Only column 0 is kept, but the default CellCheck::Every applies to this first reading, which
// later readings rely on. The chart is touched only after a successful read. A cancelled reading
// returns no message.
RecordingOpened Main_OpenRecording(const std::filesystem::path& path, const ReadProgress& progress) {
    RecordingRead read = ReadColumns(path, {0}, progress);
    if (read.outcome != ReadOutcome::Read) {
        return {read.outcome, read.outcome == ReadOutcome::Refused ? RefusalText(RecordingFileName(path), read.refusal)
                                                                   : std::string()};
    }
    // Built before Show, which moves the row times away that the note counts.
    const std::string note = NoteOfCut(path, read.contents);
    Show(path, std::move(read.contents));
    return {ReadOutcome::Read, note};
}

// More than a query: it drops the stored recording once the chart is no longer in its recorded
// state. References handed out by the functions below end with that.
bool Main_ShowingRecording() {
    if (Shown() && !TheChart.Recorded()) {
        Shown().reset();  // a live set-up took the chart over
    }
    return Shown().has_value();
}

const std::filesystem::path& Main_ShownRecordingPath() {
    static const std::filesystem::path none;
    return Main_ShowingRecording() ? Shown()->path : none;
}

const std::vector<RecordingColumn>& Main_RecordingColumns() {
    static const std::vector<RecordingColumn> none;
    return Main_ShowingRecording() ? Shown()->columns : none;
}

const std::vector<std::size_t>& Main_PlottedRecordingColumns() {
    static const std::vector<std::size_t> none;
    return Main_ShowingRecording() ? Shown()->plotted : none;
}

// Works out the wanted columns and reads the new ones before it changes a curve, so a refused or
// cancelled reading leaves the plot as it was.
RecordingOpened Main_PlotRecordingColumns(const std::vector<std::size_t>& columns, const ReadProgress& progress) {
    if (!Main_ShowingRecording()) {
        return {ReadOutcome::Refused, "No recording is shown."};
    }
    std::vector<std::size_t> wanted;
    for (const std::size_t column : columns) {
        // Unknown columns, repeats and those beyond the limit are passed over silently: of 8
        // columns, a request for {3, 3, 99} becomes {3}.
        if (column < Shown()->columns.size() && std::find(wanted.begin(), wanted.end(), column) == wanted.end() &&
            wanted.size() < kMaxChartTraces) {
            wanted.push_back(column);
        }
    }
    std::vector<std::size_t> added;
    std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(added), [](std::size_t column) {
        return std::find(Shown()->plotted.begin(), Shown()->plotted.end(), column) == Shown()->plotted.end();
    });
    if (wanted.empty()) {
        return {ReadOutcome::Read, {}};
    }
    RecordingRead read;
    if (!added.empty()) {
        read = ReadColumns(Shown()->path, added, progress, CellCheck::KeptOnly);  // checked whole when opened
        // The new cells are drawn against the stored times by row number, so the file must still
        // have exactly the same rows.
        if (read.outcome == ReadOutcome::Read && read.contents.times != Shown()->times) {
            read.outcome = ReadOutcome::Refused;
            read.refusal = {0, "it has changed since it was opened; open it again"};
        }
        if (read.outcome != ReadOutcome::Read) {
            return {read.outcome, read.outcome == ReadOutcome::Refused
                                      ? RefusalText(RecordingFileName(Shown()->path), read.refusal)
                                      : std::string()};
        }
    }
    // Curves that go leave first, the last of them only once the new ones are in.
    std::vector<std::size_t>& plotted = Shown()->plotted;
    const auto unwanted = [&](std::size_t column) {
        return std::find(wanted.begin(), wanted.end(), column) == wanted.end();
    };
    // Goes from the back so that a removal does not shift the curves still to be checked, and
    // stops at one curve so the chart is not left without any. With {0, 1} plotted and {2} wanted,
    // curve 1 goes here, column 2 is added to give {0, 2}, and the last step removes column 0.
    for (std::size_t curve = plotted.size(); curve-- > 0 && plotted.size() > 1;) {
        if (unwanted(plotted[curve])) {
            TheChart.RemoveCurve(curve);
            plotted.erase(plotted.begin() + static_cast<std::ptrdiff_t>(curve));
        }
    }
    for (std::size_t k = 0; k < added.size(); ++k) {
        // The list grows only when the chart accepts the curve; otherwise its entries would no
        // longer match the curve numbers.
        if (TheChart.AddCurve(CurveOfColumn(Shown()->columns[added[k]]))) {
            plotted.push_back(added[k]);
            PlotColumn(plotted.size() - 1, added[k], read.contents.values[k]);
        }
    }
    if (plotted.size() > 1 && unwanted(plotted.front())) {
        TheChart.RemoveCurve(0);
        plotted.erase(plotted.begin());
    }
    // The first curve may be another one now, so the chart's unit is taken from it again.
    TheChart.SetUnit(TheChart.UnitOf(0));
    TheChart.RequestRefresh();
    return {ReadOutcome::Read, {}};
}

std::string Main_RecordingInformationText() {
    if (!Main_ShowingRecording()) {
        return "No recording is shown.";
    }
    const std::filesystem::path infoPath = RecordingInfoPath(Shown()->path);
    FileBytes bytes;
    std::string fault;
    if (!bytes.Open(infoPath, fault)) {
        return "There is no information file beside " + RecordingFileName(Shown()->path) + " (" +
               RecordingFileName(infoPath) + ": " + fault + ").";
    }
    ReadRefusal refusal;
    const auto information = ReadRecordingInformation(bytes, refusal);
    return information ? RecordingInformationText(*information) : RefusalText(RecordingFileName(infoPath), refusal);
}

void Main_LeaveRecording() {
    if (Main_ShowingRecording()) {
        // Cleared before the live set-up runs, so that it finds no stored recording.
        Shown().reset();
        Main_SetupChart();
    }
}

std::string RecordedReadOut(double rowTime, const std::vector<float>& cells, const std::vector<std::string>& units,
                            bool timeInSeconds) {
    std::string line = timeInSeconds ? ShortestText(rowTime) + " s" : "sample " + ShortestText(rowTime);
    for (std::size_t curve = 0; curve < cells.size(); ++curve) {
        line += ":  " + (IsEmptyCell(cells[curve]) ? std::string("-") : ShortestText(cells[curve]));
        line += curve < units.size() ? units[curve] : std::string();
    }
    return line;
}

}  // namespace diag
