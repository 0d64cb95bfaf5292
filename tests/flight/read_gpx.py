"""Reads a GPX file with gpxpy and prints what it found as JSON, so that the
export's test sees the file as another program does: times in milliseconds
since the epoch, coordinates as read."""

import datetime
import json
import sys

import gpxpy

EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def milliseconds(time):
    return None if time is None else (time - EPOCH) // datetime.timedelta(milliseconds=1)


with open(sys.argv[1], encoding="utf-8") as file:
    gpx = gpxpy.parse(file)

print(json.dumps({
    "version": gpx.version,
    "creator": gpx.creator,
    "time": milliseconds(gpx.time),
    "tracks": [{
        "name": track.name,
        "segments": [[[point.latitude, point.longitude, milliseconds(point.time)]
                      for point in segment.points]
                     for segment in track.segments],
    } for track in gpx.tracks],
}))
